#pragma once

#include "db/connection.h"

#include <string>

namespace avilune::server {

// Counts one attempt in the bucket and throws ApiError 429 with the message once the
// window holds more than limit attempts.
void countAttempt(Connection& connection, const std::string& bucket, std::int64_t limit,
                  std::int64_t windowSeconds, std::int64_t now, const std::string& message);

std::string signInBucket(const std::string& email);
std::string codeMailBucket(const std::string& email);

} // namespace avilune::server
