#pragma once

#include "db/connection.h"
#include "store/codes_table.h"

#include <string>

namespace avilune::server {

// Creates a fresh code for the account and purpose, replacing any earlier one, and
// returns it for the mail; the database keeps its digest.
std::string issueCode(Connection& connection, std::int64_t userId, CodePurpose purpose, std::int64_t now);

// Checks an entered code, counting the try. Returns the digest to consume together
// with the effect of the code. Throws ApiError 400 for a wrong, missing or expired
// code and 429 once the tries are used up.
std::string checkCode(Connection& connection, std::int64_t userId, CodePurpose purpose,
                      const std::string& code, std::int64_t now);

// The refusal for a code that no longer exists.
[[noreturn]] void throwInvalidCode(CodePurpose purpose);

} // namespace avilune::server
