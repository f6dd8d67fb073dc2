/*
 * Plain value types passed to and from UsersTable: a full stored user, the fields a new user is
 * inserted with, and aggregate counts. Optional fields map to NULL columns.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace avilune::server {

struct UserRecord {
    std::int64_t id = 0;
    std::string username;
    std::string email;
    std::string passwordHash;
    bool isAdmin = false;
    bool isBanned = false;
    bool emailVerified = false;
    std::int64_t createdAt = 0;
    // Empty when the last_login column is NULL.
    std::optional<std::int64_t> lastLogin;
};

struct NewUser {
    std::string username;
    std::string email;
    std::string passwordHash;
    bool isAdmin = false;
    bool emailVerified = false;
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> lastLogin;
};

struct UserStats {
    std::int64_t totalUsers = 0;
    std::int64_t emailVerified = 0;
    std::int64_t active24h = 0;
    std::int64_t active7d = 0;
    std::int64_t banned = 0;
    std::int64_t new24h = 0;
    std::int64_t new7d = 0;
    std::int64_t admins = 0;
    // Empty when the users table has no rows, since MAX over no rows gives NULL.
    std::optional<std::int64_t> lastRegistration;
    std::optional<std::int64_t> lastLogin;
};

} // namespace avilune::server
