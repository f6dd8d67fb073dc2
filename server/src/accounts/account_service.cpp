#include "accounts/account_service.h"

#include "accounts/account_policy.h"
#include "accounts/activity_actions.h"
#include "accounts/activity_recorder.h"
#include "accounts/input_rules.h"
#include "accounts/one_time_codes.h"
#include "accounts/rate_limits.h"
#include "accounts/sessions.h"
#include "core/api_error.h"
#include "core/log.h"
#include "db/transaction.h"
#include "mail/mail_texts.h"
#include "store/rate_limits_table.h"
#include "store/sessions_table.h"
#include "store/users_table.h"

namespace avilune::server {

namespace {

const std::string tooManyCodeMails = "Too many codes requested. Try again later.";

[[noreturn]] void throwTaken(Connection& connection, const std::string& email) {
    if (UsersTable(connection).findByEmail(email)) {
        throw ApiError::conflict("An account with this email already exists");
    }
    throw ApiError::conflict("This username is already taken");
}

} // namespace

bool AccountService::deliver(const MailMessage& message) {
    try {
        deps_.mailer.send(message);
        return true;
    } catch (const std::exception& error) {
        logLine(std::string("Mail not sent: ") + error.what());
        return false;
    }
}

AccountService::NewAccount AccountService::insertAccount(const std::string& username,
                                                         const std::string& email,
                                                         const std::string& passwordHash) {
    try {
        auto connection = deps_.database.acquire();
        const auto at = now();
        WriteTransaction transaction(*connection);
        UsersTable users(*connection);
        const auto id = users.insert(NewUser{username, email, passwordHash, false, false, at, at});
        NewAccount account{users.findById(id).value(), {}, {}};
        RateLimitsTable(*connection).hit(codeMailBucket(email), policy::codeMailWindowSeconds, at);
        account.code = issueCode(*connection, id, CodePurpose::verifyEmail, at);
        account.token = openSession(*connection, id, at, deps_.sessionLifetimeSeconds);
        recordActivity(*connection, at, actions::registered, &account.user, nullptr, "Registered " + email);
        transaction.commit();
        return account;
    } catch (const UniqueViolation&) {
        // A parallel registration won the race; the failed transaction is rolled back
        // by now, so a fresh connection can tell which name was taken.
        auto connection = deps_.database.acquire();
        throwTaken(*connection, email);
    }
}

SignedIn AccountService::registerAccount(const std::string& rawUsername, const std::string& rawEmail,
                                         const std::string& password) {
    const auto username = checkedUsername(rawUsername);
    const auto email = checkedEmail(rawEmail);
    checkNewPassword(password);
    {
        // Refuse taken names before paying for a hash; the insert re-checks under the
        // unique constraints.
        auto connection = deps_.database.acquire();
        UsersTable users(*connection);
        if (users.findByEmail(email) || users.usernameTaken(username)) {
            throwTaken(*connection, email);
        }
    }
    auto account = insertAccount(username, email, deps_.hasher.hash(password));
    deliver(verificationMail(account.user.email, account.user.username, account.code));
    return {std::move(account.user), std::move(account.token)};
}

UserRecord AccountService::signInChecked(const std::string& email, const std::string& password) {
    std::optional<UserRecord> user;
    {
        auto connection = deps_.database.acquire();
        countAttempt(*connection, signInBucket(email), policy::signInAttempts, policy::signInWindowSeconds,
                     now(), "Too many sign-in attempts. Try again in 15 minutes.");
        user = UsersTable(*connection).findByEmail(email);
    }
    if (!user) {
        deps_.hasher.verifyNothing(password);
        auto connection = deps_.database.acquire();
        recordActivity(*connection, now(), actions::loginFailed, nullptr, nullptr,
                       "Unknown address " + email);
        throw ApiError::unauthorized("Invalid email or password");
    }
    if (!deps_.hasher.verify(user->passwordHash, password)) {
        auto connection = deps_.database.acquire();
        recordActivity(*connection, now(), actions::loginFailed, &*user, nullptr, "Wrong password");
        throw ApiError::unauthorized("Invalid email or password");
    }
    if (user->isBanned) {
        auto connection = deps_.database.acquire();
        recordActivity(*connection, now(), actions::loginFailed, &*user, nullptr, "Account is banned");
        throw ApiError::forbidden("This account has been banned");
    }
    return *user;
}

void AccountService::rehashIfOutdated(const UserRecord& user, const std::string& password) {
    if (!deps_.hasher.needsRehash(user.passwordHash)) {
        return;
    }
    const auto fresh = deps_.hasher.hash(password);
    auto connection = deps_.database.acquire();
    UsersTable(*connection).setPasswordHash(user.id, fresh);
}

SignedIn AccountService::signIn(const std::string& rawEmail, const std::string& password) {
    const auto email = checkedEmail(rawEmail);
    if (password.empty()) {
        throw ApiError::badRequest("Password is required");
    }
    auto user = signInChecked(email, password);
    rehashIfOutdated(user, password);
    auto connection = deps_.database.acquire();
    const auto at = now();
    WriteTransaction transaction(*connection);
    RateLimitsTable(*connection).clear(signInBucket(email));
    UsersTable(*connection).recordLogin(user.id, at);
    auto token = openSession(*connection, user.id, at, deps_.sessionLifetimeSeconds);
    recordActivity(*connection, at, actions::login, &user);
    transaction.commit();
    user.lastLogin = at;
    return {std::move(user), std::move(token)};
}

bool AccountService::verifyEmail(const std::string& rawEmail, const std::string& rawCode) {
    const auto email = checkedEmail(rawEmail);
    const auto code = checkedCode(rawCode);
    auto connection = deps_.database.acquire();
    const auto user = UsersTable(*connection).findByEmail(email);
    if (!user) {
        throw ApiError::notFound("No account with this email address");
    }
    if (user->emailVerified) {
        return false;
    }
    const auto at = now();
    const auto digest = checkCode(*connection, user->id, CodePurpose::verifyEmail, code, at);
    WriteTransaction transaction(*connection);
    if (!CodesTable(*connection).consume(user->id, CodePurpose::verifyEmail, digest)) {
        throwInvalidCode(CodePurpose::verifyEmail);
    }
    UsersTable(*connection).markEmailVerified(user->id);
    recordActivity(*connection, at, actions::emailVerified, &*user);
    transaction.commit();
    return true;
}

void AccountService::resendVerification(const std::string& rawEmail) {
    const auto email = checkedEmail(rawEmail);
    std::string code;
    std::optional<UserRecord> user;
    {
        auto connection = deps_.database.acquire();
        user = UsersTable(*connection).findByEmail(email);
        if (!user) {
            throw ApiError::notFound("No account with this email address");
        }
        if (user->emailVerified) {
            throw ApiError::badRequest("This email address is already verified");
        }
        const auto at = now();
        countAttempt(*connection, codeMailBucket(email), policy::codeMails, policy::codeMailWindowSeconds, at,
                     tooManyCodeMails);
        WriteTransaction transaction(*connection);
        code = issueCode(*connection, user->id, CodePurpose::verifyEmail, at);
        recordActivity(*connection, at, actions::verificationResent, &*user);
        transaction.commit();
    }
    if (!deliver(verificationMail(user->email, user->username, code))) {
        throw ApiError::unavailable("The code could not be sent. Try again later.");
    }
}

void AccountService::forgotPassword(const std::string& rawEmail) {
    const auto email = checkedEmail(rawEmail);
    std::string code;
    std::optional<UserRecord> user;
    {
        auto connection = deps_.database.acquire();
        const auto at = now();
        // Counted per address whether or not an account exists, so the limit reveals nothing.
        countAttempt(*connection, codeMailBucket(email), policy::codeMails, policy::codeMailWindowSeconds, at,
                     tooManyCodeMails);
        user = UsersTable(*connection).findByEmail(email);
        WriteTransaction transaction(*connection);
        if (user && !user->isBanned) {
            code = issueCode(*connection, user->id, CodePurpose::resetPassword, at);
            recordActivity(*connection, at, actions::resetRequested, &*user);
        } else {
            recordActivity(*connection, at, actions::resetRequested, user ? &*user : nullptr, nullptr,
                           user ? "Refused: account is banned" : "No account for " + email);
        }
        transaction.commit();
    }
    if (!code.empty()) {
        deliver(passwordResetMail(user->email, user->username, code));
    }
}

void AccountService::resetPassword(const std::string& rawEmail, const std::string& rawCode,
                                   const std::string& newPassword) {
    const auto email = checkedEmail(rawEmail);
    const auto code = checkedCode(rawCode);
    checkNewPassword(newPassword);
    std::optional<UserRecord> user;
    std::string digest;
    {
        auto connection = deps_.database.acquire();
        user = UsersTable(*connection).findByEmail(email);
        if (!user) {
            // The same answer as for a wrong code, so the address's existence stays private.
            throwInvalidCode(CodePurpose::resetPassword);
        }
        digest = checkCode(*connection, user->id, CodePurpose::resetPassword, code, now());
    }
    const auto passwordHash = deps_.hasher.hash(newPassword);
    auto connection = deps_.database.acquire();
    const auto at = now();
    WriteTransaction transaction(*connection);
    if (!CodesTable(*connection).consume(user->id, CodePurpose::resetPassword, digest)) {
        throwInvalidCode(CodePurpose::resetPassword);
    }
    UsersTable users(*connection);
    users.setPasswordHash(user->id, passwordHash);
    // The code arrived by mail, which proves the address as well as a verification would.
    users.markEmailVerified(user->id);
    SessionsTable(*connection).removeForUser(user->id);
    RateLimitsTable(*connection).clear(signInBucket(email));
    recordActivity(*connection, at, actions::passwordReset, &*user);
    transaction.commit();
}

UserRecord AccountService::profile(const std::optional<std::string>& authorization) {
    auto connection = deps_.database.acquire();
    return authenticate(*connection, authorization, now());
}

} // namespace avilune::server
