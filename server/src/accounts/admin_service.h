#pragma once

#include "core/clock.h"
#include "db/database.h"
#include "store/activity_log_table.h"
#include "store/user_record.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace avilune::server {

struct AdminOverview {
    UserStats stats;
    std::int64_t logins7d = 0;
    std::vector<UserRecord> users;
    std::vector<ActivityEntry> recentActivity;
};

struct ActivityPage {
    std::vector<ActivityEntry> entries;
    std::int64_t total = 0;
};

// The administration calls. Every call starts with authorize(), which establishes
// from the caller's token that the caller is a signed-in administrator whose account
// is not banned, before anything of the request is looked at.
class AdminService {
public:
    AdminService(Database& database, std::shared_ptr<const Clock> clock)
        : database_(database), clock_(std::move(clock)) {}

    UserRecord authorize(const std::optional<std::string>& authorization);

    AdminOverview overview();
    // action: "ban", "unban", "set_admin" or "remove_admin". Returns a confirmation text.
    std::string applyAction(const UserRecord& caller, std::int64_t userId, const std::string& action);
    void deleteUser(const UserRecord& caller, std::int64_t userId);
    ActivityPage activity(const std::string& actionPrefix, std::int64_t limit, std::int64_t offset);

private:
    Database& database_;
    std::shared_ptr<const Clock> clock_;
};

} // namespace avilune::server
