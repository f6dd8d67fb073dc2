/*
 * Tests the start-up sequence through runStartup with hand-built StartupServices. The
 * download-manager, auth and simbrief steps are lambdas that write their name into a shared
 * Journal and may throw; the preferences store and platform chrome write to the same journal when
 * they are used. The expected journal fixes the order of everything, and the captured log shows
 * that a failing step is only logged, by name, while the sequence carries on. A second case checks
 * that startupServicesOf wires a normal run's download step to the stored checklist server URL.
 */
#include "core/app_error.h"
#include "core/platform_chrome.h"
#include "core/preferences_store.h"
#include "data/services/download_manager.h"
#include "log_capture.h"
#include "providers/settings_provider.h"
#include "shell/startup.h"
#include "test_services.h"
#include "wait_for.h"

#include <QTest>
#include <memory>

namespace {

// Notes the order in which the start-up touched things.
struct Journal {
    // Entries in the order they happened. The store, the chrome and the steps all hold it by
    // reference, so it must outlive them.
    QStringList steps;
};

class JournalingStore : public MemoryPreferencesStore {
public:
    explicit JournalingStore(Journal& journal) : m_journal(journal) {}
    // value() is const, but m_journal is a reference, so it can still record. Only the first read
    // is noted, however many keys are read, marking when settings were first loaded.
    std::optional<PreferenceValue> value(const QString& key) const override {
        if (!m_journal.steps.contains("settings"))
            m_journal.steps.append("settings");
        return MemoryPreferencesStore::value(key);
    }

private:
    Journal& m_journal;
};

class RecordingChrome : public PlatformChrome {
public:
    explicit RecordingChrome(Journal& journal) : m_journal(journal) {}
    QCoro::Task<> allowAllOrientations() override {
        m_journal.steps.append("orientations");
        co_return;
    }
    void setSystemBarStyle(quint32 navigationBarRgb, bool lightIcons) override {
        // Six zero-padded lower-case hex digits, so 0x0a0e14 is recorded as "bars #0a0e14 light".
        const QString colour = QStringLiteral("#%1").arg(navigationBarRgb, 6, 16, QLatin1Char('0'));
        m_journal.steps.append(QStringLiteral("bars %1 %2").arg(colour, lightIcons ? "light" : "dark"));
    }

private:
    Journal& m_journal;
};

// The journal is captured by reference and the name and flag by value, so the returned step stays
// usable after step() returns, for as long as the journal lives.
std::function<QCoro::Task<>()> step(Journal& journal, QString name, bool fails) {
    return [&journal, name, fails]() -> QCoro::Task<> {
        journal.steps.append(name);
        // The throw comes after the journal entry, so a failing step still shows in the recorded
        // order.
        if (fails)
            throw AppError(name + " is broken");
        co_return;
    };
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stepsRunInOrderAndFailuresAreOnlyLogged_data() {
        QTest::addColumn<bool>("downloadFails");
        QTest::addColumn<bool>("authFails");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::newRow("all well") << false << false << QStringList{};
        QTest::newRow("download manager fails")
            << true << false << QStringList{"DownloadManager init failed: Exception: downloads is broken"};
        // The download message comes first, matching the order in which the steps run.
        QTest::newRow("both fail") << true << true
                                   << QStringList{
                                          "DownloadManager init failed: Exception: downloads is broken",
                                          "AuthService init failed: Exception: auth is broken"};
    }
    void stepsRunInOrderAndFailuresAreOnlyLogged() {
        QFETCH(bool, downloadFails);
        QFETCH(bool, authFails);
        QFETCH(QStringList, expectedLog);
        Journal journal;
        JournalingStore store(journal);
        // night_mode must come through in the returned settings. sound_enabled is never set, so
        // the test expects its default of enabled.
        store.setBool("night_mode", true);
        RecordingChrome chrome(journal);
        StartupServices services{step(journal, "downloads", downloadFails), step(journal, "auth", authFails),
                                 &store, &chrome, step(journal, "simbrief", false)};
        LogCapture log;
        // The returned SettingsProvider pointer is put into a unique_ptr, so the test owns and
        // frees it.
        std::unique_ptr<SettingsProvider> settings(runTask(runStartup(services)));

        // All three service steps run before settings are first read, then orientations are
        // allowed, then the system bars are styled.
        QCOMPARE(journal.steps, QStringList({"downloads", "auth", "simbrief", "settings", "orientations",
                                             "bars #0a0e14 light"}));
        QCOMPARE(log.lines(), expectedLog);
        QVERIFY(settings->nightMode());
        QVERIFY(settings->soundEnabled());
    }

    // A normal run reloads the pilot's checklist server before anything else.
    void normalRunLoadsTheChosenChecklistServer() {
        TestServices app;
        app.preferences.setString("checklist_server_url", "https://checklists.example.net/fleet");
        StartupServices services = startupServicesOf(app.services());
        QVERIFY(services.initDownloadManager);
        // Running the download step is what applies checklist_server_url to the downloads service.
        runTask(services.initDownloadManager());
        QCOMPARE(app.downloads.serverUrl(), QString("https://checklists.example.net/fleet"));
        // The very same preferences object is handed on, compared by address.
        QCOMPARE(services.preferences, &app.preferences);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
