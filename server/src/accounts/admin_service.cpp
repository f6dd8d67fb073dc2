/*
 * Administrator operations. authorize authenticates the caller and requires the admin flag.
 * overview gathers user stats, logins of the last week, all users and recent log entries.
 * applyAction dispatches a named flag change through a fixed table of UsersTable setters,
 * deleteUser removes an account with its sessions, and activity pages the log by action prefix.
 * Both writing methods pair their change with an activity entry in one write transaction.
 */
#include "accounts/admin_service.h"

#include "accounts/account_policy.h"
#include "accounts/activity_actions.h"
#include "accounts/activity_recorder.h"
#include "accounts/sessions.h"
#include "core/api_error.h"
#include "db/transaction.h"
#include "store/sessions_table.h"
#include "store/users_table.h"

#include <map>

namespace avilune::server {

namespace {

// One week in seconds, the window for logins7d.
constexpr std::int64_t week = 7 * 24 * 3600;

// One row per action name: the logged action, the confirmation text, an optional refusal used when
// the target is the caller, and the setter with the value passed to it.
struct UserAction {
    const char* logAction;
    const char* confirmation;
    const char* refusalForSelf; // nullptr: allowed on one's own account
    void (UsersTable::*apply)(std::int64_t, bool);
    bool value;
};

const std::map<std::string, UserAction>& userActions() {
    // Built once on first call; for example "ban" maps to setBanned(id, true).
    static const std::map<std::string, UserAction> table = {
        {"ban",
         {actions::adminBan, "User banned", "You cannot ban your own account", &UsersTable::setBanned, true}},
        {"unban", {actions::adminUnban, "User unbanned", nullptr, &UsersTable::setBanned, false}},
        {"set_admin",
         {actions::adminSetAdmin, "Administrator rights granted", nullptr, &UsersTable::setAdmin, true}},
        {"remove_admin",
         {actions::adminRemoveAdmin, "Administrator rights removed",
          "You cannot remove your own administrator rights", &UsersTable::setAdmin, false}},
    };
    return table;
}

} // namespace

UserRecord AdminService::authorize(const std::optional<std::string>& authorization) {
    auto connection = database_.acquire();
    auto caller = authenticate(*connection, authorization, clock_->now());
    if (!caller.isAdmin) {
        throw ApiError::forbidden("Administrator access required");
    }
    return caller;
}

AdminOverview AdminService::overview() {
    auto connection = database_.acquire();
    const auto now = clock_->now();
    AdminOverview result;
    UsersTable users(*connection);
    ActivityLogTable log(*connection);
    result.stats = users.stats(now);
    // Counts entries with the login action from now minus one week.
    result.logins7d = log.countSince(actions::login, now - week);
    result.users = users.all();
    result.recentActivity = log.page("", policy::recentActivityEntries, 0);
    return result;
}

std::string AdminService::applyAction(const UserRecord& caller, std::int64_t userId,
                                      const std::string& action) {
    auto connection = database_.acquire();
    // The action name is checked before the target lookup, so an unknown action yields 400 even
    // for a user id that does not exist.
    const auto known = userActions().find(action);
    if (known == userActions().end()) {
        throw ApiError::badRequest("Unknown action; use ban, unban, set_admin or remove_admin");
    }
    const auto& rule = known->second;
    UsersTable users(*connection);
    const auto target = users.findById(userId);
    if (!target) {
        throw ApiError::notFound("User not found");
    }
    // Only ban and remove_admin carry a refusal, so unban and set_admin on one's own account pass.
    if (target->id == caller.id && rule.refusalForSelf) {
        throw ApiError::badRequest(rule.refusalForSelf);
    }
    // Lookup and checks run before the transaction; the setter and the log entry share it.
    WriteTransaction transaction(*connection);
    (users.*rule.apply)(target->id, rule.value);
    // The confirmation text is stored as the entry's details and also returned to the caller.
    recordActivity(*connection, clock_->now(), rule.logAction, &caller, &*target, rule.confirmation);
    transaction.commit();
    return rule.confirmation;
}

void AdminService::deleteUser(const UserRecord& caller, std::int64_t userId) {
    auto connection = database_.acquire();
    UsersTable users(*connection);
    const auto target = users.findById(userId);
    if (!target) {
        throw ApiError::notFound("User not found");
    }
    // Deleting oneself is always refused, unlike the per-action rule in the table.
    if (target->id == caller.id) {
        throw ApiError::badRequest("You cannot delete your own account");
    }
    WriteTransaction transaction(*connection);
    // Sessions are removed in the same transaction as the user row, so no session outlives its
    // account.
    SessionsTable(*connection).removeForUser(target->id);
    users.remove(target->id);
    // The entry copies the target's name and puts its address in the details, keeping both
    // readable after the row is gone.
    recordActivity(*connection, clock_->now(), actions::adminDelete, &caller, &*target,
                   "Deleted account " + target->email);
    transaction.commit();
}

ActivityPage AdminService::activity(const std::string& actionPrefix, std::int64_t limit,
                                    std::int64_t offset) {
    // limit must lie in 1..maxLogPage inclusive and offset must not be negative; both are checked
    // before a connection is taken.
    if (limit < 1 || limit > policy::maxLogPage) {
        throw ApiError::badRequest("limit must be between 1 and " + std::to_string(policy::maxLogPage));
    }
    if (offset < 0) {
        throw ApiError::badRequest("offset must not be negative");
    }
    auto connection = database_.acquire();
    ActivityLogTable log(*connection);
    // Returns the page together with the total count for the same prefix.
    return {log.page(actionPrefix, limit, offset), log.count(actionPrefix)};
}

} // namespace avilune::server
