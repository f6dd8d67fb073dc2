// Screens of the account flow, talking to a local stand-in for the account
// server so that every state comes about the way it does in use.

#include "core/credential_store.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/auth_service.h"
#include "data/services/update_service.h"
#include "providers/auth_provider.h"
#include "scene.h"
#include "screens/account/login_screen.h"
#include "screens/account/register_screen.h"
#include "screens/account/verify_email_screen.h"
#include "screens/admin/admin_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/splash/splash_screen.h"
#include "test_http_server.h"
#include "wait_for.h"

namespace {

using Reply = TestHttpServer::Reply;

// The signed-in administrator; the profile reply embeds it and showAdmin builds the stored session
// from it.
const QByteArray adminUser =
    R"({"id":1,"username":"Maverick","email":"maverick@avilune.app","is_admin":true,"email_verified":true,)"
    R"("created_at":"2025-11-02 09:14:00","last_login":"2026-03-05 14:02:11"})";

// Canned answer of the admin users endpoint with stats, five users and recent activity. One user
// has email_verified as 1 rather than true, and the last user has no last_login.
const QByteArray adminUsersAnswer = R"({"success":true,
  "stats":{"total_users":12,"email_verified":8,"active_24h":5,"active_7d":9,"logins_7d":41,"banned":1,
           "new_24h":2,"new_7d":4,"admins":2,"last_registration":"2026-03-05 11:47:30",
           "last_login":"2026-03-05 14:02:11"},
  "users":[
    {"id":1,"username":"Maverick","email":"maverick@avilune.app","is_admin":true,"is_banned":false,
     "email_verified":true,"created_at":"2025-11-02 09:14:00","last_login":"2026-03-05 14:02:11"},
    {"id":2,"username":"Goose","email":"goose@example.com","is_admin":true,"is_banned":false,
     "email_verified":1,"created_at":"2025-11-03 18:20:45","last_login":"2026-03-04 21:10:00"},
    {"id":3,"username":"Iceman","email":"iceman@example.com","is_admin":false,"is_banned":false,
     "email_verified":true,"created_at":"2025-12-01 07:00:00","last_login":"2026-03-05 06:45:12"},
    {"id":4,"username":"Hollywood","email":"hollywood@example.com","is_admin":false,"is_banned":true,
     "email_verified":true,"created_at":"2026-01-15 12:30:00","last_login":"2026-02-01 08:00:00"},
    {"id":5,"username":"Rooster","email":"rooster@example.com","is_admin":false,"is_banned":false,
     "email_verified":false,"created_at":"2026-03-05 11:47:30"}],
  "recent_activity":[
    {"action":"login","actor_name":"Maverick","created_at":"2026-03-05 14:02:11"},
    {"action":"register","actor_name":"Rooster","created_at":"2026-03-05 11:47:30"},
    {"action":"admin_ban","actor_name":"Maverick","target_name":"Hollywood","created_at":"2026-03-04 19:05:00"},
    {"action":"verify_email","actor_name":"Iceman","created_at":"2026-03-04 08:12:44"},
    {"action":"reset_password","actor_name":"Goose","created_at":"2026-03-03 22:40:09"}]})";

// Canned log page; some entries have an empty or missing details field and one has a long one.
const QByteArray adminLogsAnswer = R"({"success":true,"total":137,"logs":[
    {"action":"login","actor_name":"Maverick","details":"Signed in from 127.0.0.1","created_at":"2026-03-05 14:02:11"},
    {"action":"register","actor_name":"Rooster","details":"New account","created_at":"2026-03-05 11:47:30"},
    {"action":"admin_ban","actor_name":"Maverick","target_name":"Hollywood",
     "details":"Repeated abuse of the event booking; account suspended until further review by the administrators",
     "created_at":"2026-03-04 19:05:00"},
    {"action":"verify_email","actor_name":"Iceman","created_at":"2026-03-04 08:12:44"},
    {"action":"reset_password","actor_name":"Goose","details":"","created_at":"2026-03-03 22:40:09"},
    {"action":"logout","actor_name":"Goose","created_at":"2026-03-03 22:30:00"}]})";

// The stand-in server and an account service against it, shared by all scenes.
struct ShotAccount {
    // Declared before service, because members are built in declaration order and service needs
    // the server's base URL.
    TestHttpServer server;
    NetworkHttpClient http;
    MemoryCredentialStore credentials;
    MemoryPreferencesStore preferences;
    AuthService service{http, credentials, preferences, server.baseUrl().toString()};

    // The replies are fixed for the process's life, so every scene using this account sees the
    // same answers.
    ShotAccount() {
        // Every login is refused with 401, which is what the login_failed scene shows.
        server.setReply("POST", "/api/login.php",
                        Reply::json(401, R"({"success":false,"error":"Invalid email or password"})"));
        server.setReply("POST", "/api/forgot_password.php", Reply::json(200, R"({"success":true})"));
        server.setReply("POST", "/api/resend_verification.php", Reply::json(200, R"({"success":true})"));
        // Every verification code is refused, giving the verify_error scene its message.
        server.setReply("POST", "/api/verify_email.php",
                        Reply::json(400, R"({"success":false,"error":"Invalid or expired code"})"));
        // The profile reply wraps adminUser, so restoring a session always yields the
        // administrator.
        server.setReply("GET", "/api/profile.php",
                        Reply::json(200, R"({"success":true,"user":)" + adminUser + "}"));
        server.setReply("GET", "/api/admin_users.php", Reply::json(200, adminUsersAnswer));
        server.setReply("GET", "/api/admin_logs.php", Reply::json(200, adminLogsAnswer));
    }
};

// Passed as the third field of scenes, where the scan calls it to set the harness's auth service;
// all such scenes get the same service.
AuthService* shotAccount() {
    // Lives until the process ends.
    static ShotAccount* account = new ShotAccount;
    return &account->service;
}

MainMenuScreen* menu(ScreenHarness& h) {
    return new MainMenuScreen(h.state());
}

// A splash screen held in one state: its sequence does not run.
SplashScreen* frozenSplash(ScreenHarness& h) {
    // Statics, so every splash scene shares one preferences store and update service.
    static MemoryPreferencesStore preferences;
    static UpdateService updates(testHttpClient(), preferences, QStringLiteral("http://127.0.0.1:1"));
    SplashScreen::Options options;
    // With the sequence off, the screen stays in whatever status the scene sets.
    options.runSequence = false;
    return new SplashScreen(h.state(), updates, options);
}

// The splash screen with the update dialog open over it.
void showUpdateOffer(ScreenHarness& h, bool critical) {
    // The splash is shown at a fixed checking status before the dialog opens over it.
    SplashScreen* screen = frozenSplash(h);
    h.show(screen);
    screen->updateStatus("CHECKING FOR UPDATES", 0.6);
    UpdateInfo info;
    info.version = "1.6.0";
    info.buildNumber = 12;
    info.changelog = {"Checklists open twice as fast",
                      "Weather cards show the flight category of the nearest alternate airport as well",
                      "Fixed the scratchpad losing its last stroke"};
    info.isCritical = critical;
    // The dialog is opened directly with a made-up update; critical decides which of the two
    // update scenes this is.
    screen->updateDialog()->show(info);
    h.settle(800);
}

ResetPasswordDialog* openResetDialog(ScreenHarness& h) {
    auto* login = new LoginScreen(h.state());
    h.show(login);
    // Opening the reset dialog goes through the login screen, so the dialog appears over it as in
    // use.
    login->openForgotPassword();
    h.settle(200);
    return login->resetDialog();
}

AdminScreen* showAdmin(ScreenHarness& h) {
    // A stored session of the administrator, restored as at start-up.
    User administrator = User::fromJson(Json::parse(adminUser.toStdString()));
    administrator.authToken = QStringLiteral("shot-session");
    // runTask waits for the save to finish before init reads it back, so the order of these two
    // calls matters.
    runTask(h.authService().saveSession(administrator));
    runTask(h.state().auth().init());
    auto* admin = new AdminScreen(h.state());
    // The admin screen is shown over the main menu.
    h.show(menu(h), admin);
    h.settle(600);
    return admin;
}

QList<Scene> accountScenes() {
    return {
        {"splash",
         [](ScreenHarness& h) {
             SplashScreen* screen = frozenSplash(h);
             h.show(screen);
             screen->updateStatus("CHECKING FOR UPDATES", 0.6);
             h.settle(800);
         }},
        {"splash_error",
         [](ScreenHarness& h) {
             SplashScreen* screen = frozenSplash(h);
             h.show(screen);
             screen->updateStatus("LOADING CONFIGURATION", 0.4);
             screen->showError();
             h.settle(800);
         }},
        {"splash_update", [](ScreenHarness& h) { showUpdateOffer(h, false); }},
        {"splash_update_critical", [](ScreenHarness& h) { showUpdateOffer(h, true); }},
        {"login", [](ScreenHarness& h) { h.show(new LoginScreen(h.state())); }},
        {"login_failed",
         [](ScreenHarness& h) {
             auto* login = new LoginScreen(h.state());
             h.show(login);
             login->setEmail("pilot@example.com");
             login->setPassword("wrong-password");
             // The login hits the 401 reply, and the settle leaves time for the answer and its
             // error to show.
             login->login();
             h.settle(600);
         },
         shotAccount},
        {"login_reset_step0",
         [](ScreenHarness& h) {
             // Step 0 only fills the email field; no request is sent.
             openResetDialog(h)->setEmailInput("pilot@example.com");
             h.settle(100);
         },
         shotAccount},
        {"login_reset_step1",
         [](ScreenHarness& h) {
             ResetPasswordDialog* dialog = openResetDialog(h);
             dialog->setEmailInput("pilot@example.com");
             // The code request gets the success reply, which moves the dialog to its next step
             // before the fields are filled.
             dialog->sendCode();
             h.settle(600);
             dialog->setCodeInput("482913");
             dialog->setNewPasswordInput("secret1");
             // The two new passwords differ, and reset() is called with them as they are.
             dialog->setConfirmPasswordInput("secret2");
             dialog->reset();
             h.settle(100);
         },
         shotAccount},
        {"register_validation",
         [](ScreenHarness& h) {
             auto* screen = new RegisterScreen(h.state());
             h.show(new LoginScreen(h.state()), screen);
             // A two-letter username, submitted with no account service, so whatever shows comes
             // from the screen's own checks.
             screen->setUsername("mv");
             screen->setEmail("pilot@example.com");
             screen->setPassword("secret1");
             screen->setConfirmPassword("secret1");
             screen->submit();
             h.settle(100);
         }},
        {"verify_info",
         [](ScreenHarness& h) {
             auto* screen = new VerifyEmailScreen(h.state(), "pilot@example.com");
             h.show(screen);
             // Resend hits the success reply of the verification endpoint.
             screen->resend();
             h.settle(600);
         },
         shotAccount},
        {"verify_error",
         [](ScreenHarness& h) {
             auto* screen = new VerifyEmailScreen(h.state(), "pilot@example.com");
             h.show(screen);
             screen->setCode("123456");
             // The code goes to the endpoint that always answers 400.
             screen->verify();
             h.settle(600);
         },
         shotAccount},
        {"admin_overview", [](ScreenHarness& h) { showAdmin(h); }, shotAccount},
        {"admin_users",
         [](ScreenHarness& h) {
             showAdmin(h)->selectTab(1);
             h.settle(200);
         },
         shotAccount},
        {"admin_users_own_sheet",
         [](ScreenHarness& h) {
             AdminScreen* admin = showAdmin(h);
             admin->selectTab(1);
             // Index 0 is the first user in the reply, the same id as the signed-in administrator,
             // hence the own sheet.
             admin->openUserActions(0);
             h.settle(200);
         },
         shotAccount},
        {"admin_users_sheet",
         [](ScreenHarness& h) {
             AdminScreen* admin = showAdmin(h);
             admin->selectTab(1);
             // Index 3 is the fourth user in the reply's order, the banned one.
             admin->openUserActions(3);
             h.settle(200);
         },
         shotAccount},
        {"admin_users_delete_confirm",
         [](ScreenHarness& h) {
             AdminScreen* admin = showAdmin(h);
             admin->selectTab(1);
             admin->openUserActions(3);
             // Running delete from the sheet brings up its confirmation, and that confirmation is
             // the state captured.
             admin->runSheetAction("delete");
             h.settle(200);
         },
         shotAccount},
        {"admin_activity",
         [](ScreenHarness& h) {
             // The activity tab gets a longer settle than the users tab.
             showAdmin(h)->selectTab(2);
             h.settle(600);
         },
         shotAccount},
    };
}

// Registered at static initialisation under the group name "account".
const SceneRegistration registration("account", accountScenes);

} // namespace
