/*
 * Runs a real ServerApp in-process on a loopback port with a scratch data directory and a
 * ManualClock. It serves on its own thread until destroyed. Tests drive it through its ApiClient.
 * After flushing the mail queue, they read the .eml files in the outbox directory to count mails
 * and fetch codes. A second instance can be built from an existing one so that it shares the
 * database, the clock and, optionally, the server key. The destructor stops and joins the server
 * before deleting the scratch directory.
 */
#include "test_server.h"

#include "accounts/admin_bootstrap.h"
#include "db/postgres_connection.h"
#include "security/secrets.h"
#include "security/server_key.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace avilune::server::testing {

namespace {

std::filesystem::path freshScratchDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("avilune-server-test-" + newSessionToken().substr(0, 12));
    std::filesystem::create_directories(dir);
    return dir;
}

void emptyPostgresDatabase(const std::string& url) {
    PostgresConnection connection(url);
    // Dropping and recreating the public schema gives each first instance an empty PostgreSQL
    // database.
    connection.executeScript("DROP SCHEMA IF EXISTS public CASCADE; CREATE SCHEMA public;");
}

struct OutboxMail {
    std::string fileName;
    std::string code;
};

// A file counts when one of its lines is exactly "To: " plus the address; its code is the last
// line that holds only indentation and six digits, or empty if there is none.
std::vector<OutboxMail> mailsTo(const std::filesystem::path& outbox, const std::string& email) {
    static const std::regex codeLine(R"(^\s+(\d{6})\s*$)");
    std::vector<OutboxMail> mails;
    if (!std::filesystem::exists(outbox)) {
        return mails;
    }
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
        if (entry.path().extension() != ".eml") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        bool addressed = false;
        std::string code;
        while (std::getline(in, line)) {
            // Files written with CRLF endings would otherwise fail both the exact To match and the
            // code pattern.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            std::smatch match;
            if (line == "To: " + email) {
                addressed = true;
            } else if (std::regex_match(line, match, codeLine)) {
                code = match[1];
            }
        }
        if (addressed) {
            mails.push_back({entry.path().filename().string(), code});
        }
    }
    // The outbox names its files in the order they were written.
    std::sort(mails.begin(), mails.end(),
              [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
    return mails;
}

} // namespace

bool TestServer::usesPostgres() {
    const char* url = std::getenv("AVILUNE_TEST_POSTGRES_URL");
    return url && *url;
}

std::filesystem::path shippedChecklistDir() {
    return AVILUNE_TEST_CHECKLIST_DIR;
}

TestServer::TestServer(const std::function<void(Settings&)>& adjust)
    : scratch_(freshScratchDir()), clock_(std::make_shared<ManualClock>()) {
    settings_.listenAddress = "127.0.0.1";
    // Port 0 lets the system choose; start reads the actual port from bind().
    settings_.port = 0;
    settings_.accessLog = false;
    settings_.dataDir = scratch_;
    settings_.outboxDir = scratch_ / "outbox";
    // The cheapest Argon2id cost keeps the suite fast; the benchmark uses the real one.
    settings_.argon2 = Argon2Cost{1, 8};
    settings_.hashThreads = 2;
    // Parallel suites, all from one loopback address, must not meet busy answers or the
    // connection cap unless they ask for them.
    settings_.maxWaitingHashes = 64;
    settings_.maxConnectionsPerClient = 1000;
    settings_.checklistDir = shippedChecklistDir();
    if (usesPostgres()) {
        settings_.databaseUrl = std::getenv("AVILUNE_TEST_POSTGRES_URL");
        // Only the first constructor empties the database; instances built from it reuse what it
        // holds.
        emptyPostgresDatabase(settings_.databaseUrl);
    }
    if (adjust) {
        // Runs after every default, so a test can override any setting.
        adjust(settings_);
    }
    start();
}

TestServer::TestServer(const TestServer& sharedWith, KeyFile key)
    : scratch_(freshScratchDir()), settings_(sharedWith.settings_), clock_(sharedWith.clock_) {
    if (settings_.databaseUrl.empty()) {
        // SQLite lives in the first instance's data directory, so the path is fixed before dataDir
        // is switched to the new scratch directory.
        settings_.databaseUrl = "sqlite:" + (sharedWith.settings_.dataDir / "avilune.sqlite3").string();
    }
    settings_.dataDir = scratch_;
    // With KeyFile::missing no key file is written at all.
    if (key == KeyFile::copied) {
        // Instances sharing a database share the server key, as a deployment must.
        std::filesystem::copy_file(serverKeyPath(sharedWith.settings_.dataDir), serverKeyPath(scratch_));
        // Only the owner may read or write the copy.
        std::filesystem::permissions(serverKeyPath(scratch_), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_write);
    } else if (key == KeyFile::another) {
        createServerKey(serverKeyPath(scratch_));
    }
    start();
}

void TestServer::start() {
    try {
        app_ = std::make_unique<ServerApp>(settings_, clock_);
    } catch (...) {
        // The destructor does not run for a server that never started.
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
        throw;
    }
    // bind happens on this thread, so the port is known before the serving thread starts.
    const int port = app_->bind();
    api_ = std::make_unique<ApiClient>(port);
    serving_ = std::thread([this] { app_->serve(); });
}

TestServer::~TestServer() {
    // The serving thread uses app_, so it is stopped and joined before app_ is reset.
    app_->stop();
    serving_.join();
    app_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

void TestServer::deliverMail() const {
    // Mail goes out in the background; what was queued before this call is delivered
    // (or waits for its next attempt) when it returns.
    if (!app_->mail().flush(std::chrono::seconds(20))) {
        // A throw rather than a false return, so tests never read the outbox before it is
        // complete.
        throw std::runtime_error("queued mail was not delivered within 20 s");
    }
}

std::string TestServer::latestCode(const std::string& email) const {
    deliverMail();
    const auto mails = mailsTo(settings_.resolvedOutboxDir(), email);
    // Files sort by name in write order, so the last entry holds the newest code; empty if no mail
    // reached the address.
    return mails.empty() ? std::string() : mails.back().code;
}

int TestServer::mailCount(const std::string& email) const {
    deliverMail();
    return static_cast<int>(mailsTo(settings_.resolvedOutboxDir(), email).size());
}

TestAccount TestServer::registerAccount(const std::string& username, bool verify) {
    TestAccount account{0, username, username + "@example.com", "pw-" + username, {}};
    const auto registered = api_->post(
        "/api/register.php",
        {{"username", account.username}, {"email", account.email}, {"password", account.password}});
    if (!registered.succeeded()) {
        throw std::runtime_error("registration of " + username + " failed: " + registered.text);
    }
    account.id = registered.body["user"]["id"].get<std::int64_t>();
    account.token = registered.body["user"]["auth_token"].get<std::string>();
    if (verify) {
        // Verification uses the newest code mailed to the address, which latestCode fetches after
        // flushing the queue.
        const auto verified = api_->post("/api/verify_email.php",
                                         {{"email", account.email}, {"code", latestCode(account.email)}});
        if (!verified.succeeded()) {
            throw std::runtime_error("verification of " + username + " failed: " + verified.text);
        }
    }
    return account;
}

std::string TestServer::signIn(const std::string& email, const std::string& password) {
    const auto answer = api_->post("/api/login.php", {{"email", email}, {"password", password}});
    if (!answer.succeeded()) {
        throw std::runtime_error("sign-in of " + email + " failed: " + answer.text);
    }
    return answer.body["user"]["auth_token"].get<std::string>();
}

TestAccount TestServer::createAdmin(const std::string& username) {
    TestAccount account{0, username, username + "@example.com", "pw-" + username, {}};
    // The administrator is created directly in the database and then signed in through the API to
    // obtain a token.
    account.id = makeAdministrator(app_->database(), app_->hasher(), *clock_, account.email, username,
                                   account.password)
                     .user.id;
    account.token = signIn(account.email, account.password);
    return account;
}

} // namespace avilune::server::testing
