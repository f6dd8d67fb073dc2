#pragma once

#include "db/connection.h"
#include "store/user_record.h"

#include <optional>
#include <string>

namespace avilune::server {

// Appends one activity entry, copying the names of the accounts involved.
void recordActivity(Connection& connection, std::int64_t at, const std::string& action,
                    const UserRecord* actor, const UserRecord* target = nullptr,
                    std::optional<std::string> details = std::nullopt);

} // namespace avilune::server
