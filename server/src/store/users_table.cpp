#include "store/users_table.h"

#include <algorithm>
#include <cctype>

namespace avilune::server {

namespace {

// The order matters, because userFromRow reads these columns by position.
const std::string userColumns =
    "id, username, email, password_hash, is_admin, is_banned, email_verified, created_at, last_login";

// flag reads the integer flag columns; last_login may be NULL and becomes an empty optional.
UserRecord userFromRow(const SqlRow& row) {
    return UserRecord{row.integer(0), row.text(1), row.text(2),    row.text(3),           row.flag(4),
                      row.flag(5),    row.flag(6), row.integer(7), row.optionalInteger(8)};
}

// Booleans are stored as the integers 0 and 1.
std::int64_t asFlag(bool value) {
    return value ? 1 : 0;
}

constexpr std::int64_t day = 24 * 3600;

} // namespace

std::string lookupKey(const std::string& text) {
    std::string key = text;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

std::int64_t UsersTable::insert(const NewUser& user) {
    // Both lookup keys are derived here rather than supplied by callers; RETURNING id hands back
    // the generated id in the same statement.
    const auto rows = connection_.query(
        "INSERT INTO users (username, username_key, email, email_key, password_hash, is_admin, "
        "email_verified, "
        "created_at, last_login) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
        {user.username, lookupKey(user.username), user.email, lookupKey(user.email), user.passwordHash,
         asFlag(user.isAdmin), asFlag(user.emailVerified), user.createdAt, optionalParam(user.lastLogin)});
    return rows.at(0).integer(0);
}

// where is spliced into the SQL text as is, with values bound through params. findById and
// findByEmail pass fixed fragments. Only the first row is returned.
std::optional<UserRecord> UsersTable::findOne(const std::string& where, const SqlParams& params) {
    const auto rows = connection_.query("SELECT " + userColumns + " FROM users WHERE " + where, params);
    if (rows.empty()) {
        return std::nullopt;
    }
    return userFromRow(rows.front());
}

std::optional<UserRecord> UsersTable::findById(std::int64_t id) {
    return findOne("id = ?", {id});
}

std::optional<UserRecord> UsersTable::findByEmail(const std::string& email) {
    return findOne("email_key = ?", {lookupKey(email)});
}

// Compares lowercased keys, so "Alice" counts as taken when "alice" exists.
bool UsersTable::usernameTaken(const std::string& username) {
    return !connection_.query("SELECT 1 FROM users WHERE username_key = ?", {lookupKey(username)}).empty();
}

// Newest first, with id breaking ties among accounts with the same created_at.
std::vector<UserRecord> UsersTable::all() {
    std::vector<UserRecord> users;
    for (const auto& row :
         connection_.query("SELECT " + userColumns + " FROM users ORDER BY created_at DESC, id DESC")) {
        users.push_back(userFromRow(row));
    }
    return users;
}

void UsersTable::setPasswordHash(std::int64_t id, const std::string& hash) {
    connection_.execute("UPDATE users SET password_hash = ? WHERE id = ?", {hash, id});
}

void UsersTable::markEmailVerified(std::int64_t id) {
    connection_.execute("UPDATE users SET email_verified = 1 WHERE id = ?", {id});
}

void UsersTable::setBanned(std::int64_t id, bool banned) {
    connection_.execute("UPDATE users SET is_banned = ? WHERE id = ?", {asFlag(banned), id});
}

void UsersTable::setAdmin(std::int64_t id, bool admin) {
    connection_.execute("UPDATE users SET is_admin = ? WHERE id = ?", {asFlag(admin), id});
}

void UsersTable::recordLogin(std::int64_t id, std::int64_t at) {
    connection_.execute("UPDATE users SET last_login = ? WHERE id = ?", {at, id});
}

// True only if a row was deleted.
bool UsersTable::remove(std::int64_t id) {
    return connection_.execute("DELETE FROM users WHERE id = ?", {id}) > 0;
}

// Admin accounts are kept even if never verified, and an account created exactly at the cutoff
// survives.
std::int64_t UsersTable::removeUnverifiedBefore(std::int64_t createdBefore) {
    return connection_.execute(
        "DELETE FROM users WHERE email_verified = 0 AND is_admin = 0 AND created_at < ?", {createdBefore});
}

// The four bound times are, in order, the last_login cutoffs for 24 hours and 7 days, then the
// created_at cutoffs for 24 hours and 7 days; with now = 1,000,000 the first is 913,600. A NULL
// last_login fails the comparison, so accounts that never logged in are not counted as active. SUM
// over no rows is NULL, hence the COALESCE to 0.
UserStats UsersTable::stats(std::int64_t now) {
    const auto rows = connection_.query("SELECT COUNT(*),"
                                        " COALESCE(SUM(CASE WHEN email_verified <> 0 THEN 1 ELSE 0 END), 0),"
                                        " COALESCE(SUM(CASE WHEN last_login >= ? THEN 1 ELSE 0 END), 0),"
                                        " COALESCE(SUM(CASE WHEN last_login >= ? THEN 1 ELSE 0 END), 0),"
                                        " COALESCE(SUM(CASE WHEN is_banned <> 0 THEN 1 ELSE 0 END), 0),"
                                        " COALESCE(SUM(CASE WHEN created_at >= ? THEN 1 ELSE 0 END), 0),"
                                        " COALESCE(SUM(CASE WHEN created_at >= ? THEN 1 ELSE 0 END), 0),"
                                        " COALESCE(SUM(CASE WHEN is_admin <> 0 THEN 1 ELSE 0 END), 0),"
                                        " MAX(created_at), MAX(last_login) FROM users",
                                        {now - day, now - 7 * day, now - day, now - 7 * day});
    const auto& row = rows.at(0);
    // Field order follows the SELECT order; the two MAX columns are NULL on an empty table.
    return UserStats{row.integer(0),         row.integer(1),        row.integer(2), row.integer(3),
                     row.integer(4),         row.integer(5),        row.integer(6), row.integer(7),
                     row.optionalInteger(8), row.optionalInteger(9)};
}

} // namespace avilune::server
