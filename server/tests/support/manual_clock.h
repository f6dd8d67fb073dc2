#pragma once

#include "core/clock.h"

#include <atomic>

namespace avilune::server::testing {

// Real time plus an offset the test moves forward, so expiry can be reached at once.
class ManualClock final : public Clock {
public:
    std::int64_t now() const override { return SystemClock().now() + offset_; }
    void advance(std::int64_t seconds) { offset_ += seconds; }

private:
    std::atomic<std::int64_t> offset_{0};
};

} // namespace avilune::server::testing
