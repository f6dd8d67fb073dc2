#pragma once

#include "accounts/account_service.h"
#include "accounts/admin_service.h"
#include "checklists/checklist_library.h"
#include "config/settings.h"
#include "core/clock.h"
#include "db/database.h"
#include "http/http_server.h"
#include "mail/mail_sender.h"
#include "mail/mailer.h"
#include "security/password_hasher.h"
#include "store/expired_rows.h"

#include <memory>

namespace avilune::server {

// Everything one server instance consists of, wired from its settings: database
// (migrated on start), hashing, mail, the account and checklist routes, HTTP.
class ServerApp {
public:
    ServerApp(const Settings& settings, std::shared_ptr<const Clock> clock);
    ~ServerApp();

    // Binds the listening socket; returns the port.
    int bind();
    // Serves until stop() is called from another thread.
    bool serve();
    void stop();

    Database& database() { return *database_; }
    PasswordHasher& hasher() { return *hasher_; }
    const Settings& settings() const { return settings_; }
    // What the connections answer requests with.
    const RouteTable& routes() const { return routes_; }
    MailSender& mail() { return *mailSender_; }
    ExpiredRowsSweeper& sweeper() { return *sweeper_; }

private:
    Settings settings_;
    std::shared_ptr<const Clock> clock_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<PasswordHasher> hasher_;
    std::unique_ptr<Mailer> mailer_;
    std::unique_ptr<MailSender> mailSender_;
    std::unique_ptr<AccountService> accounts_;
    std::unique_ptr<AdminService> admin_;
    std::unique_ptr<ChecklistLibrary> checklists_;
    std::unique_ptr<ExpiredRowsSweeper> sweeper_;
    RouteTable routes_;
    std::unique_ptr<HttpServer> http_;
};

// Opens and migrates the database the settings name (used by the console commands).
std::unique_ptr<Database> openConfiguredDatabase(const Settings& settings);

} // namespace avilune::server
