#include "auth_fixture.h"
#include "core/credential_store.h"
#include "log_capture.h"
#include "providers/auth_provider.h"
#include "wait_for.h"

#include <QElapsedTimer>
#include <QTest>

// Without any keychain service the token lives in memory for the run only.
class CredentialStoreFallbackTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // No session bus: no Secret Service can answer.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/avilune-test-bus");
    }

    void tokenIsKeptInMemoryAndOneLineIsLogged() {
        LogCapture log;
        KeychainCredentialStore store(QStringLiteral("AviluneTest"));
        runTask(store.write("auth_token", "secret-token-2"));
        QVERIFY(store.usesMemoryFallback());
        QCOMPARE(runTask(store.read("auth_token")), std::optional<QString>("secret-token-2"));
        runTask(store.remove("auth_token"));
        QCOMPARE(runTask(store.read("auth_token")), std::nullopt);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Credential store unavailable"));
        QVERIFY(!log.lines().first().contains("secret-token-2"));
        KeychainCredentialStore nextRun(QStringLiteral("AviluneTest"));
        QCOMPARE(runTask(nextRun.read("auth_token")), std::nullopt);
    }

    // A build whose keychain module is missing keeps the session for the run
    // and says which module it missed.
    void missingKeychainModuleKeepsTheSessionInMemory() {
        LogCapture log;
        KeychainCredentialStore store(QStringLiteral("AviluneTest"),
                                      QStringLiteral("avilune_no_such_module"));
        runTask(store.write("auth_token", "secret-token-4"));
        QVERIFY(store.usesMemoryFallback());
        QCOMPARE(runTask(store.read("auth_token")), std::optional<QString>("secret-token-4"));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(
            log.lines().first().startsWith("Credential store unavailable, keeping the session in memory for "
                                           "this run: The avilune_no_such_module module was not found in "),
            qPrintable(log.lines().first()));
        QVERIFY(!log.lines().first().contains("secret-token-4"));
    }

    // A keychain that never answers (no prompter, a hung service) holds no
    // call longer than the limit; after it the store acts as without one.
    void silentKeychainCountsAsMissingAfterTheCallLimit() {
        LogCapture log;
        KeychainCredentialStore store(QStringLiteral("AviluneTest"),
                                      QStringLiteral("avilune_keychain_silent"),
                                      std::chrono::milliseconds(300));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(runTask(store.read("auth_token")), std::nullopt);
        QVERIFY2(waited.elapsed() >= 250 && waited.elapsed() < 3000,
                 qPrintable(QString::number(waited.elapsed())));
        QVERIFY(store.usesMemoryFallback());

        // The rest of the run asks the keychain nothing more.
        waited.restart();
        runTask(store.write("auth_token", "secret-token-5"));
        QCOMPARE(runTask(store.read("auth_token")), std::optional<QString>("secret-token-5"));
        QVERIFY(waited.elapsed() < 250);
        QCOMPARE(log.lines(),
                 QStringList{"Credential store unavailable, keeping the session in memory for this run: the "
                             "keychain did not answer within 0.3 s"});
    }

    // A sign-in the keychain could not keep lasts for this run and leaves no
    // cached record behind for a next start without a token.
    void signInWithoutKeychainIsForThisRunOnly() {
        TestHttpServer server;
        server.setReply(
            "POST", "/api/login.php",
            TestHttpServer::Reply::json(200, AuthFixture::successWithUser(R"(,"auth_token":"t-3")")));
        NetworkHttpClient http;
        MemoryPreferencesStore preferences;
        KeychainCredentialStore keychain(QStringLiteral("AviluneTest"));
        AuthService service(http, keychain, preferences, server.baseUrl().toString());
        AuthProvider provider(service);
        LogCapture log;
        QVERIFY(runTask(provider.login("pilot@example.com", "secret1")));

        QVERIFY(keychain.usesMemoryFallback());
        QVERIFY(service.sessionForThisRunOnly());
        QVERIFY(provider.isLoggedIn());
        QCOMPARE(preferences.getString(AuthService::userDataKey), std::nullopt);

        KeychainCredentialStore nextRun(QStringLiteral("AviluneTest"));
        AuthService restarted(http, nextRun, preferences, server.baseUrl().toString());
        AuthProvider restartedProvider(restarted);
        runTask(restartedProvider.init());
        QVERIFY(!restartedProvider.isLoggedIn());
    }
};

QTEST_GUILESS_MAIN(CredentialStoreFallbackTest)
#include "tst_credential_store_fallback.moc"
