#include "core/credential_store.h"
#include "log_capture.h"
#include "mapped_libraries.h"
#include "wait_for.h"

#include <QTest>

// Runs against a real Secret Service (a throwaway unlocked keyring).
class KeychainCredentialStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First: nothing in this process has called the keychain yet.
    void keychainLibrariesLoadOnTheFirstCall() {
        QVERIFY(!libraryMapped("libqt6keychain"));
        KeychainCredentialStore store(QStringLiteral("AviluneTest"));
        QVERIFY(!libraryMapped("libqt6keychain"));
        QCOMPARE(runTask(store.read("never_written")), std::nullopt);
        QVERIFY(libraryMapped("libqt6keychain"));
        QVERIFY(!store.usesMemoryFallback());
    }

    void tokenRoundTripsThroughTheKeychain() {
        LogCapture log;
        const QString service = QStringLiteral("AviluneTest");
        {
            KeychainCredentialStore store(service);
            runTask(store.write("auth_token", "secret-token-1"));
            QVERIFY(!store.usesMemoryFallback());
        }
        KeychainCredentialStore reopened(service); // another run of the app
        QCOMPARE(runTask(reopened.read("auth_token")), std::optional<QString>("secret-token-1"));
        runTask(reopened.remove("auth_token"));
        QCOMPARE(runTask(reopened.read("auth_token")), std::nullopt);
        runTask(reopened.remove("auth_token")); // removing twice is fine
        QVERIFY(log.lines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(KeychainCredentialStoreTest)
#include "tst_keychain_credential_store.moc"
