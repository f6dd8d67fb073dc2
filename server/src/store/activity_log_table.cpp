/*
 * Reads and writes the activity_log table through a borrowed connection. append stores one event,
 * passing its optional fields as nullable parameters. page and count filter by an action prefix
 * that prefixPattern turns into an escaped LIKE pattern, so a paged listing and its total agree on
 * which rows match. countSince counts one exact action from a given time on, and removeBefore
 * deletes entries by age.
 */
#include "store/activity_log_table.h"

namespace avilune::server {

// Each '%', '_' or backslash gets a backslash in front of it, which the ESCAPE '\\' clause in the
// queries reads as "take the next character literally"; a final '%' then matches any rest. For
// example, "user_" becomes "user\_%", so "userX" no longer matches, and an empty prefix yields
// "%".
std::string prefixPattern(const std::string& prefix) {
    std::string pattern;
    for (const char c : prefix) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + '%';
}

void ActivityLogTable::append(const ActivityEntry& entry) {
    connection_.execute(
        "INSERT INTO activity_log (action, actor_id, actor_name, target_id, target_name, details, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {entry.action, optionalParam(entry.actorId), optionalParam(entry.actorName),
         optionalParam(entry.targetId), optionalParam(entry.targetName), optionalParam(entry.details),
         entry.createdAt});
}

std::vector<ActivityEntry> ActivityLogTable::page(const std::string& actionPrefix, std::int64_t limit,
                                                  std::int64_t offset) {
    // Ordering by id descending gives newest first as long as ids grow with insertion. LIMIT and
    // OFFSET page through that order, so entries appended between two calls shift the rows of
    // later pages.
    const auto rows = connection_.query("SELECT id, action, actor_id, actor_name, target_id, target_name, "
                                        "details, created_at FROM activity_log "
                                        "WHERE action LIKE ? ESCAPE '\\' ORDER BY id DESC LIMIT ? OFFSET ?",
                                        {prefixPattern(actionPrefix), limit, offset});
    std::vector<ActivityEntry> entries;
    entries.reserve(rows.size());
    for (const auto& row : rows) {
        // The column order in the SELECT fixes these indices; NULL columns come back as empty
        // optionals.
        entries.push_back(ActivityEntry{row.integer(0), row.text(1), row.optionalInteger(2),
                                        row.optionalText(3), row.optionalInteger(4), row.optionalText(5),
                                        row.optionalText(6), row.integer(7)});
    }
    return entries;
}

std::int64_t ActivityLogTable::count(const std::string& actionPrefix) {
    // COUNT(*) returns exactly one row even on an empty table, so at(0) always finds a row and the
    // result is 0.
    return connection_
        .query("SELECT COUNT(*) FROM activity_log WHERE action LIKE ? ESCAPE '\\'",
               {prefixPattern(actionPrefix)})
        .at(0)
        .integer(0);
}

std::int64_t ActivityLogTable::countSince(const std::string& action, std::int64_t since) {
    // Matches the action exactly rather than as a prefix; since is inclusive.
    return connection_
        .query("SELECT COUNT(*) FROM activity_log WHERE action = ? AND created_at >= ?", {action, since})
        .at(0)
        .integer(0);
}

std::int64_t ActivityLogTable::removeBefore(std::int64_t before) {
    return connection_.execute("DELETE FROM activity_log WHERE created_at < ?", {before});
}

} // namespace avilune::server
