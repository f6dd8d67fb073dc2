#pragma once

#include "db/connection.h"
#include "store/user_record.h"

#include <optional>
#include <string>

namespace avilune::server {

// Opens a session for the account and returns its token, which exists only in the
// answer; the database keeps its digest.
std::string openSession(Connection& connection, std::int64_t userId, std::int64_t now,
                        std::int64_t lifetimeSeconds);

// The account behind an "Authorization: Bearer <token>" header value. Throws ApiError
// 401 for a missing, malformed, unknown or expired token and 403 for a banned account.
// Ends the session of the presented token; a token already unknown or expired counts
// as ended. Throws ApiError 401 when no well-formed bearer token is presented.
void endSession(Connection& connection, const std::optional<std::string>& authorization);

UserRecord authenticate(Connection& connection, const std::optional<std::string>& authorization,
                        std::int64_t now);

} // namespace avilune::server
