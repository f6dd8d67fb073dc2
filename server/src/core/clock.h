#pragma once

#include <cstdint>

namespace avilune::server {

// Seconds since the Unix epoch (UTC). Every expiry rule asks this clock, never the
// database's, so tests can move time forward without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t now() const override;
};

} // namespace avilune::server
