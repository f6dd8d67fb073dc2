#pragma once

#include "core/app_error.h"
#include "core/json.h"

#include <QByteArray>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <optional>

namespace json {

// Parses a large document and builds its record on a worker thread; the
// user-interface thread only waits, so it keeps drawing and ticking. The
// record comes back immutable; a parse or build failure is raised here as
// AppError.
template <typename Record>
QCoro::Task<std::shared_ptr<const Record>> decodeOffThread(QByteArray bytes,
                                                           std::function<Record(const Json&)> build) {
    struct Outcome {
        std::shared_ptr<const Record> record;
        std::optional<QString> error;
    };
    // Named first: GCC 12 miscompiles lambdas written inside a co_await.
    std::function<Outcome()> work = [bytes = std::move(bytes), build = std::move(build)]() {
        try {
            return Outcome{std::make_shared<const Record>(build(parseBytes(bytes))), std::nullopt};
        } catch (const std::exception& error) {
            return Outcome{nullptr, errorText(error)};
        }
    };
    QFuture<Outcome> running = QtConcurrent::run(std::move(work));
    Outcome outcome = co_await running;
    if (outcome.error)
        throw AppError(withoutExceptionPrefix(*outcome.error));
    co_return outcome.record;
}

} // namespace json
