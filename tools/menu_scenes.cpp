// The main menu with a signed-in pilot whose name is as long as the account
// server allows, at phone width and narrower: the badge must give way to the
// clocks; and the menu worked from the keyboard.

#include "core/credential_store.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/auth_service.h"
#include "providers/auth_provider.h"
#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "test_http_server.h"
#include "wait_for.h"

#include <QQuickWindow>
#include <QTest>

namespace {

using Reply = TestHttpServer::Reply;

struct LongNameAccount {
    TestHttpServer server;
    NetworkHttpClient http;
    MemoryCredentialStore credentials;
    MemoryPreferencesStore preferences;
    AuthService service{http, credentials, preferences, server.baseUrl().toString()};

    LongNameAccount() {
        server.setReply("POST", "/api/login.php",
                        Reply::json(200, R"({"success":true,"user":{"id":9,)"
                                         R"("username":"Flight_Lieutenant_Maverick_Jones",)"
                                         R"("email":"mj@example.com","is_admin":false,"email_verified":true,)"
                                         R"("auth_token":"tok-shot"}})"));
    }
};

AuthService* longNameAccount() {
    // Lives until the process ends.
    static LongNameAccount* account = new LongNameAccount;
    return &account->service;
}

void showSignedInMenu(ScreenHarness& h) {
    h.show(new MainMenuScreen(h.state()));
    runTask(h.state().auth().login(QStringLiteral("mj@example.com"), QStringLiteral("secret1")));
    h.settle(100);
}

QList<Scene> menuScenes() {
    return {
        {"main_menu_long_name", showSignedInMenu, longNameAccount},
        {"main_menu_long_name", showSignedInMenu, longNameAccount, QSize(320, 640)},
        // Worked from the keyboard: the focus ring on the third tile.
        {"main_menu_keyboard",
         [](ScreenHarness& h) {
             h.show(new MainMenuScreen(h.state()));
             h.settle(50);
             QTest::keyClick(h.window(), Qt::Key_Down);
             QTest::keyClick(h.window(), Qt::Key_Down);
             h.settle(50);
         }},
    };
}

const SceneRegistration registration("menu", menuScenes);

} // namespace
