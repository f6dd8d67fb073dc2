#pragma once

#include "core/clock.h"

#include <atomic>

namespace avilune::server::testing {

// Starts at the real time and stands still until the test moves it, so an expiry
// checked a second before it falls due cannot be pushed over by a slow database.
class ManualClock final : public Clock {
public:
    std::int64_t now() const override { return now_; }
    void advance(std::int64_t seconds) { now_ += seconds; }

private:
    std::atomic<std::int64_t> now_{SystemClock().now()};
};

} // namespace avilune::server::testing
