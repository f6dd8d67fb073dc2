/*
 * Issues, checks and ends bearer-token sessions. openSession stores only the digest of a new
 * token; later requests present the raw token in an Authorization header, which
 * presentedTokenDigest parses, checks and hashes the same way so the row is found by digest.
 * authenticate then checks, in this order, that the session exists, has not expired, belongs to an
 * existing account and that the account is not banned.
 */
#include "accounts/sessions.h"

#include "core/api_error.h"
#include "security/secrets.h"
#include "store/sessions_table.h"
#include "store/users_table.h"

#include <algorithm>
#include <cctype>

namespace avilune::server {

namespace {

constexpr std::size_t tokenLength = 64;

std::optional<std::string> bearerToken(const std::string& authorization) {
    constexpr std::string_view scheme = "bearer ";
    // Needs at least one character after "bearer "; the scheme is matched case-insensitively, so
    // "Bearer" and "BEARER" both pass.
    if (authorization.size() <= scheme.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != scheme[i]) {
            return std::nullopt;
        }
    }
    auto token = authorization.substr(scheme.size());
    // Spaces around the token are dropped; a value of only spaces after the scheme leaves an empty
    // token, which wellFormed then refuses.
    token.erase(0, token.find_first_not_of(' '));
    token.erase(token.find_last_not_of(' ') + 1);
    return token;
}

bool wellFormed(const std::string& token) {
    return token.size() == tokenLength &&
           std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// The digest of the presented token; throws ApiError 401 when there is none.
std::string presentedTokenDigest(const std::optional<std::string>& authorization) {
    if (!authorization || authorization->empty()) {
        throw ApiError::unauthorized("Authentication required");
    }
    const auto token = bearerToken(*authorization);
    if (!token) {
        throw ApiError::unauthorized("Authorization must be a bearer token");
    }
    // A malformed token gets the same message as an unknown one and is never hashed or looked up.
    if (!wellFormed(*token)) {
        throw ApiError::unauthorized("Invalid or expired token");
    }
    return tokenDigest(*token);
}

} // namespace

std::string openSession(Connection& connection, std::int64_t userId, std::int64_t now,
                        std::int64_t lifetimeSeconds) {
    auto token = newSessionToken();
    // The session lasts while the clock is below now + lifetimeSeconds, since authenticate treats
    // expiresAt <= now as expired.
    SessionsTable(connection).insert(tokenDigest(token), userId, now, now + lifetimeSeconds);
    return token;
}

void endSession(Connection& connection, const std::optional<std::string>& authorization) {
    SessionsTable(connection).remove(presentedTokenDigest(authorization));
}

UserRecord authenticate(Connection& connection, const std::optional<std::string>& authorization,
                        std::int64_t now) {
    const auto digest = presentedTokenDigest(authorization);
    SessionsTable sessions(connection);
    const auto session = sessions.find(digest);
    if (!session) {
        throw ApiError::unauthorized("Invalid or expired token");
    }
    if (session->expiresAt <= now) {
        // The expired row is deleted when found, so a later try with the same token gets the
        // unknown-token answer.
        sessions.remove(digest);
        throw ApiError::unauthorized("Session expired, please sign in again");
    }
    auto user = UsersTable(connection).findById(session->userId);
    if (!user) {
        // A session whose account no longer exists is answered like an unknown token.
        throw ApiError::unauthorized("Invalid or expired token");
    }
    if (user->isBanned) {
        throw ApiError::forbidden("This account has been banned");
    }
    return *user;
}

} // namespace avilune::server
