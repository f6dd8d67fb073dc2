#pragma once

#include "core/clock.h"
#include "db/database.h"
#include "mail/mailer.h"
#include "security/password_hasher.h"
#include "store/user_record.h"

#include <memory>
#include <optional>
#include <string>

namespace avilune::server {

struct SignedIn {
    UserRecord user;
    std::string token;
};

struct AccountDependencies {
    Database& database;
    PasswordHasher& hasher;
    Mailer& mailer;
    std::shared_ptr<const Clock> clock;
    std::int64_t sessionLifetimeSeconds;
};

// Sign-up, sign-in, e-mail verification, password reset and the profile. Failures
// are thrown as ApiError. Password hashing happens while no database connection is
// held, so slow hashes never starve the connection pool.
class AccountService {
public:
    explicit AccountService(AccountDependencies dependencies) : deps_(std::move(dependencies)) {}

    SignedIn registerAccount(const std::string& username, const std::string& email,
                             const std::string& password);
    SignedIn signIn(const std::string& email, const std::string& password);
    // Returns false when the address had already been verified.
    bool verifyEmail(const std::string& email, const std::string& code);
    void resendVerification(const std::string& email);
    void forgotPassword(const std::string& email);
    void resetPassword(const std::string& email, const std::string& code, const std::string& newPassword);
    UserRecord profile(const std::optional<std::string>& authorization);

private:
    std::int64_t now() const { return deps_.clock->now(); }
    struct NewAccount {
        UserRecord user;
        std::string token;
        std::string code;
    };
    NewAccount insertAccount(const std::string& username, const std::string& email,
                             const std::string& passwordHash);
    UserRecord signInChecked(const std::string& email, const std::string& password);
    void rehashIfOutdated(const UserRecord& user, const std::string& password);
    // Returns false when the mail could not be handed on; the reason is logged.
    bool deliver(const MailMessage& message);

    AccountDependencies deps_;
};

} // namespace avilune::server
