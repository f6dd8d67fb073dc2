#pragma once

#include "db/connection.h"
#include "store/user_record.h"

#include <vector>

namespace avilune::server {

// Accounts. E-mail addresses and usernames are unique regardless of letter case; the
// lower-cased "key" columns carry that rule.
class UsersTable {
public:
    explicit UsersTable(Connection& connection) : connection_(connection) {}

    // Throws UniqueViolation when the e-mail address or username is taken.
    std::int64_t insert(const NewUser& user);
    std::optional<UserRecord> findById(std::int64_t id);
    std::optional<UserRecord> findByEmail(const std::string& email);
    bool usernameTaken(const std::string& username);
    std::vector<UserRecord> all();

    void setPasswordHash(std::int64_t id, const std::string& hash);
    void markEmailVerified(std::int64_t id);
    void setBanned(std::int64_t id, bool banned);
    void setAdmin(std::int64_t id, bool admin);
    void recordLogin(std::int64_t id, std::int64_t at);
    bool remove(std::int64_t id);
    // Removes the accounts, administrators aside, whose address was never verified and
    // that were created before the time (their sessions and codes go with them); returns
    // how many.
    std::int64_t removeUnverifiedBefore(std::int64_t createdBefore);

    UserStats stats(std::int64_t now);

private:
    std::optional<UserRecord> findOne(const std::string& where, const SqlParams& params);

    Connection& connection_;
};

// The case-folded form used for uniqueness and look-ups.
std::string lookupKey(const std::string& text);

} // namespace avilune::server
