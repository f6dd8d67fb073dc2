#include "core/credential_store.h"
#include "log_capture.h"
#include "wait_for.h"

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
};

QTEST_GUILESS_MAIN(CredentialStoreFallbackTest)
#include "tst_credential_store_fallback.moc"
