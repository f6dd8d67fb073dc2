/*
 * Logs in once against a local test server, then builds a fresh client, keychain store and
 * AuthService pointed at an address where nothing listens, and checks that the session comes back
 * from the Secret Service alone. Logout must clear the token and the stored user data.
 */
#include "auth_fixture.h"
#include "providers/auth_provider.h"

#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {
const QString serviceName = QStringLiteral("AviluneSessionTest");
}

// The session token in the desktop's Secret Service, across two runs.
class KeychainSessionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sessionSurvivesRestartInTheKeychain() {
        // The preferences outlive both blocks, standing in for storage kept between the two runs.
        MemoryPreferencesStore preferences;
        {
            TestHttpServer server;
            server.setReply(
                "POST", "/api/login.php",
                Reply::json(200, AuthFixture::successWithUser(R"(,"auth_token":"tok-keychain")")));
            NetworkHttpClient http;
            KeychainCredentialStore keychain(serviceName);
            AuthService service(http, keychain, preferences, server.baseUrl().toString());
            runTask(service.login("pilot@example.com", "secret1"));
            QVERIFY2(!keychain.usesMemoryFallback(), "no Secret Service answered");
        }
        // Another run: a fresh store object, no server.
        NetworkHttpClient http;
        KeychainCredentialStore keychain(serviceName);
        // Port 1 has no listener, so anything the provider restores cannot come from the server.
        AuthService service(http, keychain, preferences, "http://127.0.0.1:1");
        AuthProvider provider(service);
        // init restores the login and user name from the keychain token and stored preferences.
        runTask(provider.init());
        QVERIFY(provider.isLoggedIn());
        QCOMPARE(provider.userName(), QString("Maverick"));
        QCOMPARE(runTask(keychain.read(AuthService::tokenKey)), std::optional<QString>("tok-keychain"));
        // The token is in the keychain only, not in the preferences.
        for (const QString& key : preferences.keys())
            QVERIFY(!preferences.getString(key).value_or(QString()).contains("tok-keychain"));

        // Logout clears the token from the keychain and the user data from the preferences.
        runTask(provider.logout());
        QCOMPARE(runTask(keychain.read(AuthService::tokenKey)), std::nullopt);
        QVERIFY(!preferences.contains(AuthService::userDataKey));
    }
};

QTEST_GUILESS_MAIN(KeychainSessionTest)
#include "tst_keychain_session.moc"
