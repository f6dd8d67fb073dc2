/*
 * Keeps one hashed one-time code per account and purpose in one_time_codes. replace upserts on
 * (user_id, purpose), takeTry counts a guess within a limit and returns the stored hash, and
 * consume deletes the code only while that hash is still stored. A code replaced between takeTry
 * and consume is therefore left in place. removeExpired deletes codes by expiry.
 */
#include "store/codes_table.h"

namespace avilune::server {

// Any value other than verifyEmail maps to "reset_password"; these names are what the purpose
// column holds.
std::string purposeName(CodePurpose purpose) {
    return purpose == CodePurpose::verifyEmail ? "verify_email" : "reset_password";
}

void CodesTable::replace(std::int64_t userId, CodePurpose purpose, const std::string& codeHash,
                         std::int64_t createdAt, std::int64_t expiresAt) {
    // On conflict the old hash is overwritten and tries restart at 0, so a resent code gets the
    // full number of tries.
    connection_.execute(
        "INSERT INTO one_time_codes (user_id, purpose, code_hash, tries, created_at, expires_at) "
        "VALUES (?, ?, ?, 0, ?, ?) ON CONFLICT (user_id, purpose) DO UPDATE SET "
        "code_hash = excluded.code_hash, tries = 0, created_at = excluded.created_at, "
        "expires_at = excluded.expires_at",
        {userId, purposeName(purpose), codeHash, createdAt, expiresAt});
}

std::optional<StoredCode> CodesTable::find(std::int64_t userId, CodePurpose purpose) {
    const auto rows = connection_.query(
        "SELECT code_hash, tries, expires_at FROM one_time_codes WHERE user_id = ? AND purpose = ?",
        {userId, purposeName(purpose)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return StoredCode{rows.front().text(0), rows.front().integer(1), rows.front().integer(2)};
}

std::optional<StoredCode> CodesTable::takeTry(std::int64_t userId, CodePurpose purpose,
                                              std::int64_t maxTries) {
    // The check and the increment run in one UPDATE. With maxTries 5 and tries already 5, no row
    // matches and the result is empty, the same as when no code exists. The returned tries include
    // the one just counted.
    const auto rows = connection_.query(
        "UPDATE one_time_codes SET tries = tries + 1 WHERE user_id = ? AND purpose = ? AND tries < ? "
        "RETURNING code_hash, tries, expires_at",
        {userId, purposeName(purpose), maxTries});
    if (rows.empty()) {
        return std::nullopt;
    }
    return StoredCode{rows.front().text(0), rows.front().integer(1), rows.front().integer(2)};
}

bool CodesTable::consume(std::int64_t userId, CodePurpose purpose, const std::string& codeHash) {
    // Deletes only the row with the given hash; returns false if it was already consumed or
    // replaced.
    return connection_.execute(
               "DELETE FROM one_time_codes WHERE user_id = ? AND purpose = ? AND code_hash = ?",
               {userId, purposeName(purpose), codeHash}) > 0;
}

std::int64_t CodesTable::removeExpired(std::int64_t now) {
    // Expiry is inclusive: a code whose expires_at equals now is removed.
    return connection_.execute("DELETE FROM one_time_codes WHERE expires_at <= ?", {now});
}

} // namespace avilune::server
