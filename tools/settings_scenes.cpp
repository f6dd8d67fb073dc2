// The settings screen signed out, as a pilot and as an administrator, after
// a connection test, and with the sign-out question open. Tests run against
// a local stand-in for the checklist server.

#include "core/clock.h"
#include "core/constants.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/auth_service.h"
#include "data/services/download_manager.h"
#include "data/services/update_service.h"
#include "providers/auth_provider.h"
#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/settings/settings_screen.h"
#include "test_http_server.h"
#include "wait_for.h"

#include <QQuickItem>
#include <algorithm>
#include <list>

namespace {

using Reply = TestHttpServer::Reply;

const QByteArray sampleIndex =
    R"({"server_name":"Avilune Sample Server","version":"1.0","checklists":[)"
    R"({"id":"a320","aircraft":"Airbus A320","url":"/a320.json","version":"1.0"},)"
    R"({"id":"b738","aircraft":"Boeing 737-800","url":"/b738.json","version":"1.0"},)"
    R"({"id":"c172","aircraft":"Cessna 172","url":"/c172.json","version":"1.0"}]})";

// The stand-in checklist server, shared by all scenes.
struct ShotChecklistServer {
    TestHttpServer server;
    NetworkHttpClient http;

    ShotChecklistServer() {
        server.setReply("GET", "/checklists/index.json.php", Reply::json(200, sampleIndex));
    }
    QString url(const QString& path) const { return server.baseUrl().toString() + path; }
};

ShotChecklistServer& checklistServer() {
    // Lives until the process ends.
    static ShotChecklistServer* server = new ShotChecklistServer;
    return *server;
}

// A checklist client with a store of its own for each scene, so no scene sees
// the address another one saved.
struct SceneServices {
    MemoryPreferencesStore preferences;
    // The instant every scene's clocks show.
    ManualClock clock{ScreenHarness::Options().now};
    DownloadManager downloads;
    UpdateService updates;

    SceneServices()
        : downloads(checklistServer().http, preferences, clock, AppConstants::checklistBaseUrl),
          updates(checklistServer().http, preferences, QStringLiteral("http://127.0.0.1:1")) {}
};

SettingsScreen* showSettings(ScreenHarness& h) {
    static std::list<SceneServices> services;
    SceneServices& scene = services.emplace_back();
    auto* settings = new SettingsScreen(h.state(), scene.downloads, scene.updates);
    h.show(new MainMenuScreen(h.state()), settings);
    return settings;
}

// A stored session restored offline, as at a start-up without the account server.
void signIn(ScreenHarness& h, bool administrator) {
    User user;
    user.id = administrator ? 1 : 7;
    user.username = administrator ? "Maverick" : "Goose";
    user.email = administrator ? "maverick@avilune.app" : "goose@example.com";
    user.isAdmin = administrator;
    user.emailVerified = true;
    user.authToken = QStringLiteral("shot-session");
    runTask(h.authService().saveSession(user));
    runTask(h.state().auth().init());
}

void runTest(ScreenHarness& h, const QString& url) {
    SettingsScreen* settings = showSettings(h);
    settings->setUrlInput(url);
    settings->testConnection();
    h.settle(600);
}

void scrollToEnd(ScreenHarness& h) {
    QQuickItem* scroller = h.item("settingsScroller");
    if (!scroller)
        return;
    const double end = scroller->property("contentHeight").toDouble() - scroller->height();
    scroller->setProperty("contentY", std::max(0.0, end));
    h.settle(100);
}

QList<Scene> settingsScenes() {
    return {
        {"settings_signed_out", [](ScreenHarness& h) { showSettings(h); }},
        {"settings_pilot",
         [](ScreenHarness& h) {
             signIn(h, false);
             showSettings(h);
         }},
        {"settings_admin",
         [](ScreenHarness& h) {
             signIn(h, true);
             showSettings(h);
         }},
        {"settings_bottom",
         [](ScreenHarness& h) {
             signIn(h, false);
             showSettings(h);
             scrollToEnd(h);
         }},
        {"settings_test_ok", [](ScreenHarness& h) { runTest(h, checklistServer().url("/checklists")); }},
        {"settings_test_failed", [](ScreenHarness& h) { runTest(h, checklistServer().url("/missing")); }},
        {"settings_logout_dialog",
         [](ScreenHarness& h) {
             signIn(h, false);
             showSettings(h)->logout();
             h.settle(200);
         }},
    };
}

const SceneRegistration registration("settings", settingsScenes);

} // namespace
