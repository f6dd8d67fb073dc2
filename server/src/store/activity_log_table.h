#pragma once

#include "db/connection.h"

#include <optional>
#include <string>
#include <vector>

namespace avilune::server {

// One event. Names are copied at the time of the event so the history still reads
// after an account is renamed or deleted.
struct ActivityEntry {
    std::int64_t id = 0;
    std::string action;
    std::optional<std::int64_t> actorId;
    std::optional<std::string> actorName;
    std::optional<std::int64_t> targetId;
    std::optional<std::string> targetName;
    std::optional<std::string> details;
    std::int64_t createdAt = 0;
};

class ActivityLogTable {
public:
    explicit ActivityLogTable(Connection& connection) : connection_(connection) {}

    void append(const ActivityEntry& entry);
    // Newest first; actionPrefix "" matches every entry.
    std::vector<ActivityEntry> page(const std::string& actionPrefix, std::int64_t limit, std::int64_t offset);
    std::int64_t count(const std::string& actionPrefix);
    std::int64_t countSince(const std::string& action, std::int64_t since);
    // Removes the entries older than the time; returns how many.
    std::int64_t removeBefore(std::int64_t before);

private:
    Connection& connection_;
};

// A LIKE pattern matching texts that begin with prefix, wildcards in it taken literally.
std::string prefixPattern(const std::string& prefix);

} // namespace avilune::server
