#pragma once

#include "accounts/admin_service.h"
#include "store/activity_log_table.h"
#include "store/user_record.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace avilune::server {

// The "user" object of sign-in, registration and profile answers; the token is added
// only where a session was just opened.
nlohmann::ordered_json userJson(const UserRecord& user,
                                const std::optional<std::string>& token = std::nullopt);

// An entry of the administration user list.
nlohmann::ordered_json adminUserJson(const UserRecord& user);

// A log entry; keys without a value are left out.
nlohmann::ordered_json activityJson(const ActivityEntry& entry);

// The "stats", "users" and "recent_activity" keys of the administration overview.
nlohmann::ordered_json overviewJson(const AdminOverview& overview);

} // namespace avilune::server
