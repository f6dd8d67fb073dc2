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
    if (triesTaken > policy::maxCodeTries) {
        throwTooManyTries();
    }
    const auto left = policy::maxCodeTries - triesTaken;
    throw ApiError::badRequest("Wrong or expired " + noun(purpose) + " (" + std::to_string(left) +
                               (left == 1 ? " try" : " tries") + " left)");
}

// The tries at an address that has no live code, counted as if it had one: they start
// afresh with each code request and lapse with the code's lifetime.
std::string addressTriesBucket(CodePurpose purpose, const std::string& email) {
    return "code_tries:" + purposeName(purpose) + ":" + lookupKey(email);
}

// The codes one client entered for an address, whatever code was live: a guesser gets
// no more than these by asking for new codes.
std::string clientTriesBucket(CodePurpose purpose, const std::string& email, const std::string& client) {
    return "code_tries:" + purposeName(purpose) + ":" + lookupKey(email) + "|" + client;
}

} // namespace

std::string issueCode(Connection& connection, const std::string& serverKey, const UserRecord& user,
                      CodePurpose purpose, std::int64_t now) {
    auto code = newNumericCode();
    // Fresh tries with every new code: strangers' wrong guesses at the old one do not
    // count against the owner's new one (their own per-client tries still do).
    CodesTable(connection)
        .replace(user.id, purpose, codeDigest(serverKey, code, user.id, purposeName(purpose)), now,
                 now + policy::codeLifetimeSeconds);
    pretendCode(connection, purpose, user.email, now);
    return code;
}

void pretendCode(Connection& connection, CodePurpose purpose, const std::string& email, std::int64_t now) {
    RateLimitsTable(connection).restart(addressTriesBucket(purpose, email), now);
}

std::string issueDecoyCode(Connection& connection, const std::string& serverKey, CodePurpose purpose,
                           const std::string& email, std::int64_t now) {
    auto code = newNumericCode();
    const auto digest = codeDigest(serverKey, code, 0, purposeName(purpose));
    // Lapses with the other rate windows; the digest names it so its write is as large
    // as a code row's.
    RateLimitsTable(connection).restart("decoy_code:" + purposeName(purpose) + ":" + digest, now);
    pretendCode(connection, purpose, email, now);
    return code;
}

void countClientCodeTry(Connection& connection, CodePurpose purpose, const std::string& email,
                        const std::string& client, std::int64_t now) {
    if (RateLimitsTable(connection)
            .hit(clientTriesBucket(purpose, email, client), policy::codeTriesWindowSeconds, now) >
        policy::codeTriesPerClient) {
        throwTooManyTries();
    }
}

void clearClientCodeTries(Connection& connection, CodePurpose purpose, const std::string& email,
                          const std::string& client) {
    RateLimitsTable(connection).clear(clientTriesBucket(purpose, email, client));
}

void reserveCodeGuess(Connection& connection, std::int64_t now, const std::string& client) {
    countAttempt(connection, guessBucket(client), policy::guessesPerClient, policy::guessWindowSeconds, now,
                 tooManyGuessesMessage);
}

void giveBackCodeGuess(Connection& connection, const std::string& client) {
    RateLimitsTable(connection).giveBack(guessBucket(client));
}

void refuseWithoutLiveCode(Connection& connection, CodePurpose purpose, const std::string& email,
                           std::int64_t now) {
    throwWrongCode(purpose, RateLimitsTable(connection)
                                .hit(addressTriesBucket(purpose, email), policy::codeLifetimeSeconds, now));
}

std::string checkCode(Connection& connection, const std::string& serverKey, const UserRecord* user,
                      CodePurpose purpose, const std::string& email, const std::string& code,
                      const std::string& client, std::int64_t now) {
    // Counted for known and unknown addresses alike, before anything else.
    countClientCodeTry(connection, purpose, email, client, now);
    CodesTable codes(connection);
    const auto stored = user ? codes.find(user->id, purpose) : std::nullopt;
    if (!stored || stored->expiresAt <= now) {
        refuseWithoutLiveCode(connection, purpose, email, now);
    }
    const auto attempt = codes.takeTry(user->id, purpose, policy::maxCodeTries);
    if (!attempt) {
        throwTooManyTries();
    }
    const auto digest = codeDigest(serverKey, code, user->id, purposeName(purpose));
    if (!sameDigest(digest, attempt->codeHash)) {
        throwWrongCode(purpose, attempt->tries);
    }
    return digest;
}

} // namespace avilune::server
