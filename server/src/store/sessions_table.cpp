/*
 * Stores sessions by token hash together with owner and expiry. find returns the stored expiry
 * without comparing it to any clock, so whoever calls it must check expiresAt. removeExpired
 * deletes rows whose expiry is at or before now.
 */
#include "store/sessions_table.h"

namespace avilune::server {

void SessionsTable::insert(const std::string& tokenHash, std::int64_t userId, std::int64_t createdAt,
                           std::int64_t expiresAt) {
    connection_.execute(
        "INSERT INTO sessions (token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)",
        {tokenHash, userId, createdAt, expiresAt});
}

// Looks up by token_hash and returns the first matching row.
std::optional<StoredSession> SessionsTable::find(const std::string& tokenHash) {
    const auto rows =
        connection_.query("SELECT user_id, expires_at FROM sessions WHERE token_hash = ?", {tokenHash});
    if (rows.empty()) {
        return std::nullopt;
    }
    return StoredSession{rows.front().integer(0), rows.front().integer(1)};
}

void SessionsTable::remove(const std::string& tokenHash) {
    connection_.execute("DELETE FROM sessions WHERE token_hash = ?", {tokenHash});
}

// Deletes every session of one account at once.
void SessionsTable::removeForUser(std::int64_t userId) {
    connection_.execute("DELETE FROM sessions WHERE user_id = ?", {userId});
}

std::int64_t SessionsTable::removeExpired(std::int64_t now) {
    return connection_.execute("DELETE FROM sessions WHERE expires_at <= ?", {now});
}

} // namespace avilune::server
