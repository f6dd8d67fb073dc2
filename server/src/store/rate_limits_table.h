#pragma once

#include "db/connection.h"

#include <string>

namespace avilune::server {

// Fixed-window counters shared by every server instance through the database.
class RateLimitsTable {
public:
    explicit RateLimitsTable(Connection& connection) : connection_(connection) {}

    // Counts one hit in the bucket's current window (a new window starts once the
    // old one is windowSeconds old) and returns the hits counted in it so far.
    std::int64_t hit(const std::string& bucket, std::int64_t windowSeconds, std::int64_t now);
    // The hits in the bucket's current window, without counting one.
    std::int64_t current(const std::string& bucket, std::int64_t windowSeconds, std::int64_t now);
    // Takes one hit back, as for an attempt that turned out to use up nothing.
    void giveBack(const std::string& bucket);
    // Starts a new, empty window at now.
    void restart(const std::string& bucket, std::int64_t now);
    void clear(const std::string& bucket);
    std::int64_t removeOlderThan(std::int64_t windowStart);

private:
    Connection& connection_;
};

} // namespace avilune::server
