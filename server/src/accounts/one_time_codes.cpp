#include "accounts/one_time_codes.h"

#include "accounts/account_policy.h"
#include "accounts/rate_limits.h"
#include "core/api_error.h"
#include "security/secrets.h"
#include "store/rate_limits_table.h"
#include "store/users_table.h"

namespace avilune::server {

namespace {

std::string noun(CodePurpose purpose) {
    return purpose == CodePurpose::verifyEmail ? "verification code" : "reset code";
}

[[noreturn]] void throwTooManyTries() {
    throw ApiError::tooManyRequests("Too many wrong codes. Request a new code.");
}

[[noreturn]] void throwWrongCode(CodePurpose purpose, std::int64_t triesTaken) {
    const auto left = policy::maxCodeTries - triesTaken;
    throw ApiError::badRequest("Wrong " + noun(purpose) + " (" + std::to_string(left) +
                               (left == 1 ? " try" : " tries") + " left)");
}

std::string pretendedTriesBucket(CodePurpose purpose, const std::string& email) {
    return "code_tries:" + purposeName(purpose) + ":" + lookupKey(email);
}

} // namespace

void throwInvalidCode(CodePurpose purpose) {
    throw ApiError::badRequest("Invalid or expired " + noun(purpose) + ". Request a new code.");
}

std::string issueCode(Connection& connection, const std::string& serverKey, std::int64_t userId,
                      CodePurpose purpose, std::int64_t now) {
    auto code = newNumericCode();
    CodesTable(connection)
        .replace(userId, purpose, codeDigest(serverKey, code, userId, purposeName(purpose)), now,
                 now + policy::codeLifetimeSeconds);
    return code;
}

void refuseCodeForUnknownAddress(Connection& connection, CodePurpose purpose, const std::string& email,
                                 std::int64_t now, const std::string& client) {
    countAttempt(connection, guessBucket(client), policy::guessesPerClient, policy::guessWindowSeconds, now,
                 tooManyGuessesMessage);
    const auto tries = RateLimitsTable(connection)
                           .hit(pretendedTriesBucket(purpose, email), policy::codeLifetimeSeconds, now);
    if (tries > policy::maxCodeTries) {
        throwTooManyTries();
    }
    throwWrongCode(purpose, tries);
}

void resetPretendedTries(Connection& connection, CodePurpose purpose, const std::string& email) {
    RateLimitsTable(connection).clear(pretendedTriesBucket(purpose, email));
}

std::string checkCode(Connection& connection, const std::string& serverKey, std::int64_t userId,
                      CodePurpose purpose, const std::string& code, std::int64_t now,
                      const std::string& client) {
    requireBelow(connection, guessBucket(client), policy::guessesPerClient, policy::guessWindowSeconds, now,
                 tooManyGuessesMessage);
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
    const auto digest = codeDigest(serverKey, code, userId, purposeName(purpose));
    if (!sameDigest(digest, attempt->codeHash)) {
        RateLimitsTable(connection).hit(guessBucket(client), policy::guessWindowSeconds, now);
        throwWrongCode(purpose, attempt->tries);
    }
    return digest;
}

} // namespace avilune::server
