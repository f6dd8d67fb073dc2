#pragma once

#include "core/preference_write.h"
#include "wait_for.h"

#include <QCoro/QCoroTask>

namespace preferencewrites {

inline QCoro::Task<> awaited(PreferenceWrite write) {
    co_await write;
}

} // namespace preferencewrites

// Runs the event loop until a preferences write has finished; rethrows its
// failure as AppError.
inline void waitForWrite(PreferenceWrite write) {
    runTask(preferencewrites::awaited(std::move(write)));
}
