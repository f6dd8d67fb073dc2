/*
 * Builds one activity entry from the action, time and optional details, copying id and username of
 * the actor and target when given, and appends it to the activity log.
 */
#include "accounts/activity_recorder.h"

#include "store/activity_log_table.h"

namespace avilune::server {

void recordActivity(Connection& connection, std::int64_t at, const std::string& action,
                    const UserRecord* actor, const UserRecord* target, std::optional<std::string> details) {
    ActivityEntry entry;
    entry.action = action;
    // A null actor or target leaves those fields unset.
    if (actor) {
        entry.actorId = actor->id;
        entry.actorName = actor->username;
    }
    if (target) {
        entry.targetId = target->id;
        entry.targetName = target->username;
    }
    entry.details = std::move(details);
    entry.createdAt = at;
    ActivityLogTable(connection).append(entry);
}

} // namespace avilune::server
