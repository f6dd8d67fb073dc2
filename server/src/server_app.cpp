/*
 * Builds the running server from settings. It opens the database in a private data directory and
 * checks that the server key belongs to it. It then creates the hasher, mailer, mail sender and
 * services in dependency order, registers their routes and finally builds the HTTP server. bind,
 * serve and stop only forward to that HTTP server.
 */
#include "server_app.h"

#include "accounts/account_policy.h"
#include "core/log.h"
#include "db/schema.h"
#include "http/account_routes.h"
#include "http/admin_routes.h"
#include "http/checklist_routes.h"
#include "mail/outbox_mailer.h"
#include "mail/smtp_mailer.h"
#include "security/database_key.h"
#include "security/private_files.h"
#include "security/server_key.h"

#include <algorithm>
#include <thread>

namespace avilune::server {

namespace {

// How many rounds of hashes may wait for the hashing threads.
constexpr std::size_t hashRoundsQueued = 4;

// SMTP only when configured; every other transport saves mails in the outbox directory.
std::unique_ptr<Mailer> makeMailer(const Settings& settings, std::shared_ptr<const Clock> clock) {
    if (settings.mailTransport == MailTransport::smtp) {
        logLine("Mail goes through the SMTP relay " + settings.smtp.host + ":" +
                std::to_string(settings.smtp.port));
        return std::make_unique<SmtpMailer>(settings.smtp, settings.mailFrom, std::move(clock));
    }
    logLine("Mail is saved in the outbox directory " + settings.resolvedOutboxDir().string());
    return std::make_unique<OutboxMailer>(settings.resolvedOutboxDir(), settings.mailFrom, std::move(clock));
}

} // namespace

std::unique_ptr<Database> openConfiguredDatabase(const Settings& settings) {
    // Made private before the database opens, so any files the database creates there sit in a
    // 0700 directory.
    makePrivateDirectory(settings.dataDir);
    auto database = openDatabase(settings.databaseUrl, settings.dataDir, settings.databasePoolSize);
    migrateSchema(*database);
    logLine("Database: " + describeDatabase(settings.databaseUrl, settings.dataDir) + ", schema version " +
            std::to_string(latestSchemaVersion()));
    return database;
}

ServerApp::ServerApp(const Settings& settings, std::shared_ptr<const Clock> clock)
    : settings_(settings), clock_(std::move(clock)) {
    database_ = openConfiguredDatabase(settings_);
    // Checked before anything else starts: an instance with the wrong key must not run.
    const auto serverKey = serverKeyForDatabase(*database_, serverKeyPath(settings_.dataDir), clock_->now());
    // A quarter of the request threads (at least 4) never wait for a hash, so other
    // calls are served however many sign-ins queue; and by default no more sign-ins wait
    // than the hashing threads finish in a few rounds, so a waiting one is answered soon
    // instead of timing out behind a long queue.
    const auto reserved = std::max<std::size_t>(4, settings_.httpThreads / 4);
    // The same default the hasher would pick itself: one thread per hardware thread, at least 1.
    // It is computed here because the default queue length depends on it.
    const auto hashThreads = settings_.hashThreads > 0
                                 ? settings_.hashThreads
                                 : std::max<std::size_t>(1, std::thread::hardware_concurrency());
    // Suppose 32 request threads and no hash threads are configured on 8 hardware threads. Then
    // reserved is max(4, 8) = 8, hashThreads 8, waitingBesideReserved 24 and the default waiting 4
    // * 8 = 32, so 24 hashes may wait. With only 4 request threads, waitingBesideReserved falls
    // back to 1 rather than 0.
    const auto waitingBesideReserved =
        settings_.httpThreads > reserved ? settings_.httpThreads - reserved : 1;
    const auto waiting =
        settings_.maxWaitingHashes > 0 ? settings_.maxWaitingHashes : hashRoundsQueued * hashThreads;
    hasher_ = std::make_unique<PasswordHasher>(settings_.argon2, hashThreads,
                                               std::min(waitingBesideReserved, waiting));
    mailer_ = makeMailer(settings_, clock_);
    mailSender_ =
        std::make_unique<MailSender>(*database_, *mailer_, clock_, serverKey,
                                     MailRetryPolicy{settings_.mailRetrySeconds, policy::codeLifetimeSeconds,
                                                     settings_.smtp.timeoutSeconds + 30});
    accounts_ = std::make_unique<AccountService>(AccountDependencies{
        *database_, *hasher_, *mailSender_, clock_, settings_.sessionTtlSeconds, serverKey,
        AccountLimits{settings_.signInDelayStepMs, settings_.signInDelayMaxMs,
                      settings_.maxNewAccountsPerHour}});
    admin_ = std::make_unique<AdminService>(*database_, clock_);
    checklists_ = std::make_unique<ChecklistLibrary>(settings_.checklistDir, settings_.checklistServerName);
    sweeper_ = std::make_unique<ExpiredRowsSweeper>(
        *database_, clock_, Retention{settings_.unverifiedAccountDays, settings_.activityLogDays});

    addAccountRoutes(routes_, *accounts_);
    addAdminRoutes(routes_, *admin_);
    addChecklistRoutes(routes_, *checklists_, settings_.checklistBasePath, settings_.release);
    // Made last, once every route is registered in routes_.
    http_ = std::make_unique<HttpServer>(settings_, routes_);
}

ServerApp::~ServerApp() = default;

int ServerApp::bind() {
    // Returns the port the HTTP server bound, which the log line reports.
    const auto port = http_->bind();
    logLine("Listening on http://" + settings_.listenAddress + ":" + std::to_string(port) +
            " (checklists under " + settings_.checklistBasePath + "/, data files from " +
            settings_.checklistDir.string() + ")");
    return port;
}

bool ServerApp::serve() {
    return http_->serve();
}

void ServerApp::stop() {
    http_->stop();
}

} // namespace avilune::server
