#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace avilune::server {

struct Argon2Cost {
    unsigned long long operations = 2;
    std::size_t memoryKib = 65536;
};

enum class MailTransport { outbox, smtp };
enum class SmtpSecurity { starttls, tls, none };

struct SmtpSettings {
    std::string host;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::starttls;
    std::string username;
    std::string password;
    long timeoutSeconds = 20;
};

// What the app's update check reads from version.json.
struct PublishedRelease {
    std::string version = AVILUNE_SERVER_VERSION; // this build's
    long long buildNumber = 11;
    std::string downloadUrl;
    std::vector<std::string> changelog;
    bool isCritical = false;
};

struct Settings {
    std::string listenAddress = "127.0.0.1";
    int port = 8787;
    std::size_t httpThreads = 64;
    std::size_t ioThreads = 2;
    std::size_t maxBodyBytes = 16 * 1024;
    std::size_t maxHeaderBytes = 8 * 1024;
    std::size_t maxHeaderCount = 64;
    long requestTimeoutSeconds = 10;
    long keepAliveTimeoutSeconds = 5;
    // An answer the client does not take within this time closes the connection.
    long writeTimeoutSeconds = 5;
    std::size_t maxConnections = 512;
    std::size_t maxConnectionsPerClient = 32;
    // Peers whose X-Forwarded-For header names the client; empty: the header is ignored.
    std::vector<std::string> trustedProxies;
    bool accessLog = true;

    std::filesystem::path dataDir;
    // Empty: SQLite file in dataDir. "sqlite:PATH" or a postgresql:// address otherwise.
    std::string databaseUrl;
    std::size_t databasePoolSize = 8;

    Argon2Cost argon2;
    std::size_t hashThreads = 0;      // 0: one per processor core
    std::size_t maxWaitingHashes = 0; // 0: four per hashing thread
    std::int64_t sessionTtlSeconds = 30LL * 24 * 3600;
    // Once an account has collected many failed sign-ins, every sign-in at it (right or
    // wrong, whether or not the address has an account) waits this much longer per
    // further failure, up to the maximum: spread guessing slows down, the owner is only
    // slowed.
    std::int64_t signInDelayStepMs = 500;
    std::int64_t signInDelayMaxMs = 5000;
    // New accounts per hour from all clients together; 0: no cap.
    std::int64_t maxNewAccountsPerHour = 300;
    // Accounts whose address was never verified are removed after this many days, the
    // activity log's entries after this many; 0 keeps them.
    std::int64_t unverifiedAccountDays = 7;
    std::int64_t activityLogDays = 365;

    MailTransport mailTransport = MailTransport::outbox;
    std::filesystem::path outboxDir; // empty: dataDir/outbox
    std::string mailFrom = "Avilune <no-reply@localhost>";
    SmtpSettings smtp;
    // Pause after a failed delivery; it doubles with each further failure.
    std::int64_t mailRetrySeconds = 10;

    std::filesystem::path checklistDir;
    std::string checklistBasePath = "/checklists";
    std::string checklistServerName = "Avilune Reference Server";
    PublishedRelease release;

    std::filesystem::path resolvedOutboxDir() const {
        return outboxDir.empty() ? dataDir / "outbox" : outboxDir;
    }
};

} // namespace avilune::server
