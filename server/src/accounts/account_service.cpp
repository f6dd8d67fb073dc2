#include "accounts/account_service.h"

#include "accounts/account_policy.h"
#include "accounts/activity_actions.h"
#include "accounts/activity_recorder.h"
#include "accounts/input_rules.h"
#include "accounts/one_time_codes.h"
#include "accounts/rate_limits.h"
#include "accounts/sessions.h"
#include "core/api_error.h"
#include "db/transaction.h"
#include "mail/mail_texts.h"
#include "store/rate_limits_table.h"
#include "store/sessions_table.h"
#include "store/users_table.h"

#include <algorithm>
#include <thread>

namespace avilune::server {

namespace {

const std::string tooManyCodeMails = "Too many codes requested. Try again later.";
const std::string tooManyAccounts = "Too many accounts created from your network. Try again later.";
const std::string tooManyNewAccounts = "Too many new accounts right now. Try again later.";

[[noreturn]] void throwTaken(Connection& connection, const std::string& email) {
    if (UsersTable(connection).findByEmail(email)) {
        throw ApiError::conflict("An account with this email already exists");
    }
    throw ApiError::conflict("This username is already taken");
}

} // namespace

AccountService::NewAccount AccountService::insertAccount(const std::string& username,
                                                         const std::string& email,
                                                         const std::string& passwordHash,
                                                         const std::string& client) {
    try {
        auto connection = deps_.database.acquire();
        const auto at = now();
        WriteTransaction transaction(*connection);
        UsersTable users(*connection);
        const auto id = users.insert(NewUser{username, email, passwordHash, false, false, at, at});
        NewAccount account{users.findById(id).value(), {}};
        // Counted with the account itself: a refusal rolls the account back, and parallel
        // registrations cannot pass the limits together.
        countAttempt(*connection, accountsBucket(client), policy::accountsPerClient,
                     policy::accountWindowSeconds, at, tooManyAccounts);
        if (deps_.limits.maxNewAccountsPerHour > 0) {
            countAttempt(*connection, allAccountsBucket(), deps_.limits.maxNewAccountsPerHour,
                         policy::accountWindowSeconds, at, tooManyNewAccounts);
        }
        countCodeMail(*connection, &account.user, email, client, at);
        const auto code = issueCode(*connection, deps_.serverKey, account.user, CodePurpose::verifyEmail, at);
        queueCodeMail(*connection, verificationMail(account.user.email, account.user.username, code),
                      account.user, CodePurpose::verifyEmail, at);
        account.token = openSession(*connection, id, at, deps_.sessionLifetimeSeconds);
        recordActivity(*connection, at, actions::registered, &account.user, nullptr, "Registered " + email);
        transaction.commit();
        deps_.mail.wake();
        return account;
    } catch (const UniqueViolation&) {
        // A parallel registration won the race; the failed transaction is rolled back
        // by now, so a fresh connection can tell which name was taken.
        auto connection = deps_.database.acquire();
        RateLimitsTable(*connection).hit(guessBucket(client), policy::guessWindowSeconds, now());
        throwTaken(*connection, email);
    }
}

void AccountService::requireRegistrationAllowed(Connection& connection, const std::string& email,
                                                const std::string& client, std::int64_t at) {
    requireBelow(connection, accountsBucket(client), policy::accountsPerClient, policy::accountWindowSeconds,
                 at, tooManyAccounts);
    if (deps_.limits.maxNewAccountsPerHour > 0) {
        requireBelow(connection, allAccountsBucket(), deps_.limits.maxNewAccountsPerHour,
                     policy::accountWindowSeconds, at, tooManyNewAccounts);
    }
    requireBelow(connection, codeRequestBucket(client), policy::codeRequestsPerClient,
                 policy::codeMailWindowSeconds, at, tooManyCodeMails);
    requireBelow(connection, codeMailBucket(email, client), policy::codeMailsPerClient,
                 policy::codeMailWindowSeconds, at, tooManyCodeMails);
    requireBelow(connection, codeMailBucket(email), policy::codeMails, policy::codeMailWindowSeconds, at,
                 tooManyCodeMails);
}

SignedIn AccountService::registerAccount(const std::string& rawUsername, const std::string& rawEmail,
                                         const std::string& password, const std::string& client) {
    const auto username = checkedUsername(rawUsername);
    const auto email = checkedEmail(rawEmail);
    checkNewPassword(password);
    // Taken before anything is counted: a busy answer uses up nothing.
    auto slot = deps_.hasher.reserveSlot();
    {
        // Refuse taken names and used-up allowances before paying for a hash; the insert
        // checks both again under the unique constraints and the counters.
        auto connection = deps_.database.acquire();
        const auto at = now();
        // A taken name or address tells that an account exists, so asking costs the
        // client a guess, counted before the lookup and given back when nothing was taken.
        countAttempt(*connection, guessBucket(client), policy::guessesPerClient, policy::guessWindowSeconds,
                     at, tooManyGuessesMessage);
        UsersTable users(*connection);
        if (users.findByEmail(email) || users.usernameTaken(username)) {
            throwTaken(*connection, email);
        }
        RateLimitsTable(*connection).giveBack(guessBucket(client));
        requireRegistrationAllowed(*connection, email, client, at);
    }
    auto account = insertAccount(username, email, deps_.hasher.hash(std::move(slot), password), client);
    return {std::move(account.user), std::move(account.token)};
}

void AccountService::countCodeMail(Connection& connection, const UserRecord* user, const std::string& email,
                                   const std::string& client, std::int64_t at) {
    const bool firstFromClient =
        RateLimitsTable(connection)
            .current(codeMailBucket(email, client), policy::codeMailWindowSeconds, at) == 0;
    countAttempt(connection, codeRequestBucket(client), policy::codeRequestsPerClient,
                 policy::codeMailWindowSeconds, at, tooManyCodeMails);
    countAttempt(connection, codeMailBucket(email, client), policy::codeMailsPerClient,
                 policy::codeMailWindowSeconds, at, tooManyCodeMails);
    // The address's total holds back repeated requests; a client asking for the first
    // time (the owner, when strangers used the mails up) passes it up to the ceiling.
    try {
        countAttempt(connection, codeMailBucket(email),
                     firstFromClient ? policy::codeMailsCeiling : policy::codeMails,
                     policy::codeMailWindowSeconds, at, tooManyCodeMails);
    } catch (const ApiError&) {
        // Only several clients together get here; the administrators should know.
        recordActivity(connection, at, actions::codeMailsUsedUp, user, nullptr,
                       "Code mails for " + email + " used up for this hour");
        throw;
    }
}

void AccountService::queueCodeMail(Connection& connection, const MailMessage& message, const UserRecord& user,
                                   CodePurpose purpose, std::int64_t at) {
    deps_.mail.queue(connection, message, purposeName(purpose) + ":" + std::to_string(user.id),
                     at + policy::codeLifetimeSeconds, at);
}

void AccountService::queueDecoyMail(Connection& connection, CodePurpose purpose, const std::string& email,
                                    std::int64_t at) {
    const auto code = issueDecoyCode(connection, deps_.serverKey, purpose, email, at);
    const auto message = purpose == CodePurpose::verifyEmail ? verificationMail(email, email, code)
                                                             : passwordResetMail(email, email, code);
    deps_.mail.queueDecoy(connection, message, "decoy " + purposeName(purpose) + ":" + email, at);
}

void AccountService::recordFailedSignIn(const std::string& email, const UserRecord* user,
                                        const std::string& details) {
    auto connection = deps_.database.acquire();
    const auto at = now();
    RateLimitsTable(*connection).hit(signInFailuresBucket(email), policy::signInWindowSeconds, at);
    recordActivity(*connection, at, actions::loginFailed, user, nullptr, details);
}

std::chrono::milliseconds AccountService::signInDelay(std::int64_t failures) const {
    if (failures < policy::accountFailuresBeforeSlowdown) {
        return std::chrono::milliseconds(0);
    }
    const auto steps = failures - policy::accountFailuresBeforeSlowdown + 1;
    const auto cap = deps_.limits.signInDelayMaxMs;
    const auto step = deps_.limits.signInDelayStepMs;
    return std::chrono::milliseconds(step > 0 && steps > cap / step ? cap : std::min(cap, steps * step));
}

UserRecord AccountService::signInChecked(const std::string& email, const std::string& password,
                                         const std::string& client) {
    std::optional<UserRecord> user;
    std::optional<PasswordHasher::Slot> slot;
    std::int64_t failures = 0;
    {
        auto connection = deps_.database.acquire();
        const auto at = now();
        // The guess is counted before the hash, so parallel sign-ins cannot pass the limit
        // together; the right password gives it back.
        countAttempt(*connection, guessBucket(client), policy::guessesPerClient, policy::guessWindowSeconds,
                     at, tooManyGuessesMessage);
        failures = RateLimitsTable(*connection)
                       .current(signInFailuresBucket(email), policy::signInWindowSeconds, at);
        const auto attempts = failures >= policy::accountFailuresBeforeSlowdown
                                  ? policy::signInAttemptsUnderAttack
                                  : policy::signInAttempts;
        try {
            countAttempt(*connection, signInBucket(email, client), attempts, policy::signInWindowSeconds, at,
                         "Too many sign-in attempts. Try again in 15 minutes.");
        } catch (const ApiError&) {
            // Refused before any password was tried.
            RateLimitsTable(*connection).giveBack(guessBucket(client));
            throw;
        }
        user = UsersTable(*connection).findByEmail(email);
    }
    // After the attempt is counted, so a client has few of these waits at a time, and
    // with no connection or hashing place held. The failures are counted per address,
    // account or not, so the wait tells nothing about whether the account exists.
    if (const auto delay = signInDelay(failures); delay.count() > 0) {
        std::this_thread::sleep_for(delay);
    }
    // The hashing place is taken only now, so it is held for the hash alone and not
    // through the database work around it; a busy answer gives back what was counted.
    try {
        slot.emplace(deps_.hasher.reserveSlot());
    } catch (const ApiError&) {
        auto connection = deps_.database.acquire();
        RateLimitsTable limits(*connection);
        limits.giveBack(guessBucket(client));
        limits.giveBack(signInBucket(email, client));
        throw;
    }
    if (!user) {
        deps_.hasher.verifyNothing(std::move(*slot), password);
        recordFailedSignIn(email, nullptr, "Unknown address " + email);
        throw ApiError::unauthorized("Invalid email or password");
    }
    if (!deps_.hasher.verify(std::move(*slot), user->passwordHash, password)) {
        recordFailedSignIn(email, &*user, "Wrong password");
        throw ApiError::unauthorized("Invalid email or password");
    }
    if (user->isBanned) {
        auto connection = deps_.database.acquire();
        RateLimitsTable(*connection).giveBack(guessBucket(client));
        recordActivity(*connection, now(), actions::loginFailed, &*user, nullptr, "Account is banned");
        throw ApiError::forbidden("This account has been banned");
    }
    return *user;
}

void AccountService::rehashIfOutdated(const UserRecord& user, const std::string& password) {
    if (!deps_.hasher.needsRehash(user.passwordHash)) {
        return;
    }
    try {
        const auto fresh = deps_.hasher.hash(password);
        auto connection = deps_.database.acquire();
        UsersTable(*connection).setPasswordHash(user.id, fresh);
    } catch (const ApiError&) {
        // Hashing is busy: the right password must still sign in; the next sign-in rehashes.
    }
}

SignedIn AccountService::signIn(const std::string& rawEmail, const std::string& password,
                                const std::string& client) {
    const auto email = checkedEmail(rawEmail);
    if (password.empty()) {
        throw ApiError::badRequest("Password is required");
    }
    auto user = signInChecked(email, password, client);
    rehashIfOutdated(user, password);
    auto connection = deps_.database.acquire();
    const auto at = now();
    WriteTransaction transaction(*connection);
    RateLimitsTable limits(*connection);
    limits.clear(signInBucket(email, client));
    limits.giveBack(guessBucket(client));
    UsersTable(*connection).recordLogin(user.id, at);
    auto token = openSession(*connection, user.id, at, deps_.sessionLifetimeSeconds);
    recordActivity(*connection, at, actions::login, &user);
    transaction.commit();
    user.lastLogin = at;
    return {std::move(user), std::move(token)};
}

bool AccountService::verifyEmail(const std::string& rawEmail, const std::string& rawCode,
                                 const std::string& client) {
    const auto email = checkedEmail(rawEmail);
    const auto code = checkedCode(rawCode);
    auto connection = deps_.database.acquire();
    const auto at = now();
    // The client's limit comes before anything about the address is looked at.
    reserveCodeGuess(*connection, at, client);
    const auto user = UsersTable(*connection).findByEmail(email);
    if (user && user->emailVerified) {
        // The app relies on this answer; the guess it costs bounds what it reveals.
        return false;
    }
    const auto digest = checkCode(*connection, deps_.serverKey, user ? &*user : nullptr,
                                  CodePurpose::verifyEmail, email, code, client, at);
    {
        WriteTransaction transaction(*connection);
        if (CodesTable(*connection).consume(user->id, CodePurpose::verifyEmail, digest)) {
            UsersTable(*connection).markEmailVerified(user->id);
            giveBackCodeGuess(*connection, client);
            clearClientCodeTries(*connection, CodePurpose::verifyEmail, email, client);
            recordActivity(*connection, at, actions::emailVerified, &*user);
            transaction.commit();
            return true;
        }
    }
    refuseWithoutLiveCode(*connection, CodePurpose::verifyEmail, email, at);
}

void AccountService::resendVerification(const std::string& rawEmail, const std::string& client) {
    const auto email = checkedEmail(rawEmail);
    auto connection = deps_.database.acquire();
    const auto at = now();
    const auto user = UsersTable(*connection).findByEmail(email);
    // Counted, and answered alike, whether or not an unverified account has this
    // address, so the answer reveals nothing.
    countCodeMail(*connection, user ? &*user : nullptr, email, client, at);
    // The same writes in every case, so the answer takes as long whatever the address.
    WriteTransaction transaction(*connection);
    if (user && !user->emailVerified) {
        const auto code = issueCode(*connection, deps_.serverKey, *user, CodePurpose::verifyEmail, at);
        queueCodeMail(*connection, verificationMail(user->email, user->username, code), *user,
                      CodePurpose::verifyEmail, at);
        recordActivity(*connection, at, actions::verificationResent, &*user);
    } else {
        queueDecoyMail(*connection, CodePurpose::verifyEmail, email, at);
        recordActivity(*connection, at, actions::verificationResent, user ? &*user : nullptr, nullptr,
                       user ? "Nothing sent: already verified" : "No account for " + email);
    }
    transaction.commit();
    deps_.mail.wake();
}

void AccountService::forgotPassword(const std::string& rawEmail, const std::string& client) {
    const auto email = checkedEmail(rawEmail);
    auto connection = deps_.database.acquire();
    const auto at = now();
    const auto user = UsersTable(*connection).findByEmail(email);
    // Counted per address whether or not an account exists, so the limit reveals nothing.
    countCodeMail(*connection, user ? &*user : nullptr, email, client, at);
    WriteTransaction transaction(*connection);
    if (user && !user->isBanned) {
        const auto code = issueCode(*connection, deps_.serverKey, *user, CodePurpose::resetPassword, at);
        queueCodeMail(*connection, passwordResetMail(user->email, user->username, code), *user,
                      CodePurpose::resetPassword, at);
        recordActivity(*connection, at, actions::resetRequested, &*user);
    } else {
        queueDecoyMail(*connection, CodePurpose::resetPassword, email, at);
        recordActivity(*connection, at, actions::resetRequested, user ? &*user : nullptr, nullptr,
                       user ? "Refused: account is banned" : "No account for " + email);
    }
    transaction.commit();
    deps_.mail.wake();
}

void AccountService::resetPassword(const std::string& rawEmail, const std::string& rawCode,
                                   const std::string& newPassword, const std::string& client) {
    const auto email = checkedEmail(rawEmail);
    const auto code = checkedCode(rawCode);
    checkNewPassword(newPassword);
    // Taken before the code's try is counted: a busy answer uses up no try.
    auto slot = deps_.hasher.reserveSlot();
    std::optional<UserRecord> user;
    std::string digest;
    {
        auto connection = deps_.database.acquire();
        const auto at = now();
        // The client's limit comes before anything about the address is looked at.
        reserveCodeGuess(*connection, at, client);
        user = UsersTable(*connection).findByEmail(email);
        digest = checkCode(*connection, deps_.serverKey, user ? &*user : nullptr, CodePurpose::resetPassword,
                           email, code, client, at);
    }
    const auto passwordHash = deps_.hasher.hash(std::move(slot), newPassword);
    auto connection = deps_.database.acquire();
    const auto at = now();
    {
        WriteTransaction transaction(*connection);
        if (CodesTable(*connection).consume(user->id, CodePurpose::resetPassword, digest)) {
            UsersTable users(*connection);
            users.setPasswordHash(user->id, passwordHash);
            // The code arrived by mail, which proves the address as well as a verification would.
            users.markEmailVerified(user->id);
            SessionsTable(*connection).removeForUser(user->id);
            RateLimitsTable limits(*connection);
            limits.clear(signInBucket(email, client));
            limits.clear(signInFailuresBucket(email));
            giveBackCodeGuess(*connection, client);
            clearClientCodeTries(*connection, CodePurpose::resetPassword, email, client);
            recordActivity(*connection, at, actions::passwordReset, &*user);
            transaction.commit();
            return;
        }
    }
    refuseWithoutLiveCode(*connection, CodePurpose::resetPassword, email, at);
}

UserRecord AccountService::profile(const std::optional<std::string>& authorization) {
    auto connection = deps_.database.acquire();
    return authenticate(*connection, authorization, now());
}

void AccountService::signOut(const std::optional<std::string>& authorization) {
    auto connection = deps_.database.acquire();
    endSession(*connection, authorization);
}

} // namespace avilune::server
