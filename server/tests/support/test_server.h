#pragma once

#include "api_client.h"
#include "manual_clock.h"

#include "config/settings.h"
#include "server_app.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace avilune::server::testing {

struct TestAccount {
    std::int64_t id = 0;
    std::string username;
    std::string email;
    std::string password;
    std::string token;
};

// A server on a free loopback port with a fresh database: a new SQLite file, or, when
// AVILUNE_TEST_POSTGRES_URL is set, that PostgreSQL database emptied first. Mail goes
// to an outbox in a temporary directory; time comes from a ManualClock.
class TestServer {
public:
    explicit TestServer(const std::function<void(Settings&)>& adjust = {});
    // How a second instance comes by its server key.
    enum class KeyFile { copied, missing, another };
    // A second instance on the first one's database and outbox, as behind a load balancer;
    // with the first one's server key unless told otherwise.
    explicit TestServer(const TestServer& sharedWith, KeyFile key = KeyFile::copied);
    ~TestServer();
    TestServer& operator=(const TestServer&) = delete;

    const ApiClient& api() const { return *api_; }
    ManualClock& clock() { return *clock_; }
    Database& database() { return app_->database(); }
    MailSender& mail() { return app_->mail(); }
    ExpiredRowsSweeper& sweeper() { return app_->sweeper(); }
    PasswordHasher& hasher() { return app_->hasher(); }
    const Settings& settings() const { return settings_; }
    const std::filesystem::path& scratchDir() const { return scratch_; }

    // Waits until the mail queued so far has had its delivery attempt.
    void deliverMail() const;
    // The code in the newest mail to the address, or "" when none was sent (queued mail
    // delivered first).
    std::string latestCode(const std::string& email) const;
    int mailCount(const std::string& email) const;

    // Registered and, unless told otherwise, verified; the token is from registration.
    TestAccount registerAccount(const std::string& username, bool verify = true);
    std::string signIn(const std::string& email, const std::string& password);
    // A verified, signed-in administrator made through the console command's code.
    TestAccount createAdmin(const std::string& username);

    static bool usesPostgres();

private:
    void start();

    std::filesystem::path scratch_;
    Settings settings_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<ServerApp> app_;
    std::unique_ptr<ApiClient> api_;
    std::thread serving_;
};

// The source directory of the shipped checklist files.
std::filesystem::path shippedChecklistDir();

} // namespace avilune::server::testing
