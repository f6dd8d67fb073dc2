/*
 * Turns RateLimitsTable windows into two checks and builds the bucket keys they count in. Each key
 * is a prefix plus the address's lookupKey and, for per-client buckets, "|" and the client, so one
 * prefix keeps separate counts per address and per address-client pair.
 */
#include "accounts/rate_limits.h"

#include "core/api_error.h"
#include "store/rate_limits_table.h"
#include "store/users_table.h"

namespace avilune::server {

const std::string tooManyGuessesMessage = "Too many attempts from your network. Try again in 15 minutes.";

void countAttempt(Connection& connection, const std::string& bucket, std::int64_t limit,
                  std::int64_t windowSeconds, std::int64_t now, const std::string& message) {
    // The hit is counted before the comparison: with limit 5 the sixth hit in the window throws.
    if (RateLimitsTable(connection).hit(bucket, windowSeconds, now) > limit) {
        throw ApiError::tooManyRequests(message);
    }
}

void requireBelow(Connection& connection, const std::string& bucket, std::int64_t limit,
                  std::int64_t windowSeconds, std::int64_t now, const std::string& message) {
    // Only reads the count: with limit 5 it throws once five hits are already in the window, so a
    // caller can refuse before doing work and count the attempt elsewhere.
    if (RateLimitsTable(connection).current(bucket, windowSeconds, now) >= limit) {
        throw ApiError::tooManyRequests(message);
    }
}

std::string signInBucket(const std::string& email, const std::string& client) {
    return "sign_in:" + lookupKey(email) + "|" + client;
}
std::string signInFailuresBucket(const std::string& email) {
    return "sign_in_failures:" + lookupKey(email);
}
std::string guessBucket(const std::string& client) {
    return "guesses:" + client;
}
std::string codeMailBucket(const std::string& email) {
    return "code_mail:" + lookupKey(email);
}
std::string codeMailBucket(const std::string& email, const std::string& client) {
    return "code_mail:" + lookupKey(email) + "|" + client;
}
std::string codeRequestBucket(const std::string& client) {
    return "code_requests:" + client;
}
std::string allAccountsBucket() {
    return "accounts:all";
}

std::string accountsBucket(const std::string& client) {
    return "accounts:" + client;
}

} // namespace avilune::server
