#include "accounts/one_time_codes.h"

#include "accounts/account_policy.h"
#include "core/api_error.h"
#include "security/secrets.h"

namespace avilune::server {

namespace {

std::string noun(CodePurpose purpose) {
    return purpose == CodePurpose::verifyEmail ? "verification code" : "reset code";
}

[[noreturn]] void throwTooManyTries() {
    throw ApiError::tooManyRequests("Too many wrong codes. Request a new code.");
}

} // namespace

void throwInvalidCode(CodePurpose purpose) {
    throw ApiError::badRequest("Invalid or expired " + noun(purpose) + ". Request a new code.");
}

std::string issueCode(Connection& connection, std::int64_t userId, CodePurpose purpose, std::int64_t now) {
    auto code = newNumericCode();
    CodesTable(connection)
        .replace(userId, purpose, codeDigest(code, userId, purposeName(purpose)), now,
                 now + policy::codeLifetimeSeconds);
    return code;
}

std::string checkCode(Connection& connection, std::int64_t userId, CodePurpose purpose,
                      const std::string& code, std::int64_t now) {
    CodesTable codes(connection);
    const auto stored = codes.find(userId, purpose);
    if (!stored) {
        throwInvalidCode(purpose);
    }
    if (stored->tries >= policy::maxCodeTries) {
        throwTooManyTries();
    }
    if (stored->expiresAt <= now) {
        throw ApiError::badRequest("The " + noun(purpose) + " has expired. Request a new code.");
    }
    const auto attempt = codes.takeTry(userId, purpose, policy::maxCodeTries);
    if (!attempt) {
        throwTooManyTries();
    }
    const auto digest = codeDigest(code, userId, purposeName(purpose));
    if (!sameDigest(digest, attempt->codeHash)) {
        const auto left = policy::maxCodeTries - attempt->tries;
        throw ApiError::badRequest("Wrong " + noun(purpose) + " (" + std::to_string(left) +
                                   (left == 1 ? " try" : " tries") + " left)");
    }
    return digest;
}

} // namespace avilune::server
