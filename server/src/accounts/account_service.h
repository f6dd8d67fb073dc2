#pragma once

#include "core/clock.h"
#include "db/database.h"
#include "mail/mail_sender.h"
#include "security/password_hasher.h"
#include "store/codes_table.h"
#include "store/user_record.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace avilune::server {

struct SignedIn {
    UserRecord user;
    std::string token;
};

// The account limits an operator may set (see Settings).
struct AccountLimits {
    std::int64_t signInDelayStepMs = 500;
    std::int64_t signInDelayMaxMs = 5000;
    // 0: no cap.
    std::int64_t maxNewAccountsPerHour = 300;
};

struct AccountDependencies {
    Database& database;
    PasswordHasher& hasher;
    // Code mails go out through its queue, never inside a request.
    MailSender& mail;
    std::shared_ptr<const Clock> clock;
    std::int64_t sessionLifetimeSeconds;
    // Keys the digests of one-time codes.
    std::string serverKey;
    AccountLimits limits;
};

// Sign-up, sign-in, sign-out, e-mail verification, password reset and the profile.
// Failures are thrown as ApiError. Password hashing happens while no database
// connection is held, so slow hashes never starve the connection pool. client is the
// address guesses and code mails are counted against.
class AccountService {
public:
    explicit AccountService(AccountDependencies dependencies) : deps_(std::move(dependencies)) {}

    SignedIn registerAccount(const std::string& username, const std::string& email,
                             const std::string& password, const std::string& client);
    SignedIn signIn(const std::string& email, const std::string& password, const std::string& client);
    // Returns false when the address had already been verified.
    bool verifyEmail(const std::string& email, const std::string& code, const std::string& client);
    void resendVerification(const std::string& email, const std::string& client);
    void forgotPassword(const std::string& email, const std::string& client);
    void resetPassword(const std::string& email, const std::string& code, const std::string& newPassword,
                       const std::string& client);
    UserRecord profile(const std::optional<std::string>& authorization);
    void signOut(const std::optional<std::string>& authorization);

private:
    std::int64_t now() const { return deps_.clock->now(); }
    struct NewAccount {
        UserRecord user;
        std::string token;
    };
    NewAccount insertAccount(const std::string& username, const std::string& email,
                             const std::string& passwordHash, const std::string& client);
    // How long a sign-in at an address with this many recent failures waits.
    std::chrono::milliseconds signInDelay(std::int64_t failures) const;
    UserRecord signInChecked(const std::string& email, const std::string& password,
                             const std::string& client);
    // The client's guess was counted before the hash.
    void recordFailedSignIn(const std::string& email, const UserRecord* user, const std::string& details);
    // ApiError 429 when the client may create no further account or ask for no further
    // code mail to the address; counts nothing.
    void requireRegistrationAllowed(Connection& connection, const std::string& email,
                                    const std::string& client, std::int64_t at);
    // Counts a code mail to the address asked for by the client; ApiError 429 when a
    // limit is reached.
    void countCodeMail(Connection& connection, const UserRecord* user, const std::string& email,
                       const std::string& client, std::int64_t at);
    // Queues the mail carrying the account's new code for the purpose.
    void queueCodeMail(Connection& connection, const MailMessage& message, const UserRecord& user,
                       CodePurpose purpose, std::int64_t at);
    // What queueCodeMail() and the code before it write, for an address that gets no
    // mail (no account, a banned or already verified one); nothing is sent.
    void queueDecoyMail(Connection& connection, CodePurpose purpose, const std::string& email,
                        std::int64_t at);
    void rehashIfOutdated(const UserRecord& user, const std::string& password);

    AccountDependencies deps_;
};

} // namespace avilune::server
