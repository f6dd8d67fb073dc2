#pragma once

#include "db/connection.h"
#include "store/codes_table.h"

#include <string>

namespace avilune::server {

// Creates a fresh code for the account and purpose, replacing any earlier one, and
// returns it for the mail; the database keeps its digest.
std::string issueCode(Connection& connection, const std::string& serverKey, std::int64_t userId,
                      CodePurpose purpose, std::int64_t now);

// Checks an entered code, counting the try against the code and, when wrong, against
// the client. Returns the digest to consume together with the effect of the code.
// Throws ApiError 400 for a wrong, missing or expired code and 429 once the code's
// tries or the client's guesses are used up.
std::string checkCode(Connection& connection, const std::string& serverKey, std::int64_t userId,
                      CodePurpose purpose, const std::string& code, std::int64_t now,
                      const std::string& client);

// The answer to a code for an address without an account: counted against the client
// and worded exactly like a wrong code, tries left included, so that it reveals nothing.
[[noreturn]] void refuseCodeForUnknownAddress(Connection& connection, CodePurpose purpose,
                                              const std::string& email, std::int64_t now,
                                              const std::string& client);
// Starts the pretended tries of an unknown address afresh, as a new code would.
void resetPretendedTries(Connection& connection, CodePurpose purpose, const std::string& email);

// The refusal for a code that no longer exists.
[[noreturn]] void throwInvalidCode(CodePurpose purpose);

} // namespace avilune::server
