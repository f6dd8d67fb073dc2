#pragma once

#include "db/connection.h"

#include <optional>

namespace avilune::server {

struct StoredSession {
    std::int64_t userId = 0;
    std::int64_t expiresAt = 0;
};

// Sign-in sessions, keyed by the hash of their token; the token itself is never stored.
class SessionsTable {
public:
    explicit SessionsTable(Connection& connection) : connection_(connection) {}

    void insert(const std::string& tokenHash, std::int64_t userId, std::int64_t createdAt,
                std::int64_t expiresAt);
    std::optional<StoredSession> find(const std::string& tokenHash);
    void remove(const std::string& tokenHash);
    void removeForUser(std::int64_t userId);
    std::int64_t removeExpired(std::int64_t now);

private:
    Connection& connection_;
};

} // namespace avilune::server
