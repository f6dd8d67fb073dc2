#include "accounts/rate_limits.h"

#include "core/api_error.h"
#include "store/rate_limits_table.h"
#include "store/users_table.h"

namespace avilune::server {

void countAttempt(Connection& connection, const std::string& bucket, std::int64_t limit,
                  std::int64_t windowSeconds, std::int64_t now, const std::string& message) {
    if (RateLimitsTable(connection).hit(bucket, windowSeconds, now) > limit) {
        throw ApiError::tooManyRequests(message);
    }
}

std::string signInBucket(const std::string& email) {
    return "sign_in:" + lookupKey(email);
}
std::string codeMailBucket(const std::string& email) {
    return "code_mail:" + lookupKey(email);
}

} // namespace avilune::server
