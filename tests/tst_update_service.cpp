/*
 * Tests UpdateService, which fetches version.json under a checklist base address, decides whether
 * it describes a newer build and remembers a skipped version in preferences. It also tests
 * showUpdateDialogIfAvailable and UpdateDialog. UpdateFixture points the service at a local
 * TestHttpServer through a RecordingHttpClient, so tests see both the request the server got and
 * the options the client sent. Each test waits on the service's tasks with runTask, then checks
 * the returned info, the stored preference and the lines LogCapture collected. The dialog tests
 * cover when the dialog opens, how a critical update limits closing it, and the message shown when
 * the store page cannot be opened.
 */
#include "core/url_opener.h"
#include "data/services/update_service.h"
#include "fakes.h"
#include "log_capture.h"
#include "navigation/screen_controller.h"
#include "recording_http_client.h"
#include "test_http_server.h"
#include "theme/palette.h"
#include "wait_for.h"
#include "widgets/update_dialog.h"

#include <QSignalSpy>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

// An update service against the local server, which plays the checklist server.
struct UpdateFixture {
    TestHttpServer server;
    RecordingHttpClient http;
    MemoryPreferencesStore preferences;
    // Declared after the server, client and store because members are initialised in declaration
    // order and the service takes all three; the base ends in "/checklists/", so the file is asked
    // for at /checklists/version.json.
    UpdateService service{http, preferences, server.baseUrl().toString() + "/checklists/"};
    NoUrlOpener urls;

    // Replaces the server's answer for the version file; status defaults to 200.
    void publish(const QByteArray& versionFile, int status = 200) {
        server.setReply("GET", "/checklists/version.json", Reply::json(status, versionFile));
    }
};

// A screen controller with no view, used only for its shown state.
class StubScreen : public ScreenController {
public:
    QUrl viewUrl() const override { return {}; }
};

class StubUrlOpener : public UrlOpener {
public:
    // Records every URL it is handed and always returns the result fixed at construction.
    explicit StubUrlOpener(bool succeeds) : m_succeeds(succeeds) {}
    bool open(const QUrl& url) override {
        opened.append(url);
        return m_succeeds;
    }
    QList<QUrl> opened;

private:
    bool m_succeeds;
};

// Version 1.6.0, build 12, with only the critical flag varying between callers.
UpdateInfo criticalUpdate(bool critical) {
    UpdateInfo info;
    info.version = "1.6.0";
    info.buildNumber = 12;
    info.isCritical = critical;
    return info;
}

} // namespace

class UpdateServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fetchesTheVersionFileWithItsTimeLimit() {
        UpdateFixture f;
        f.publish(R"({"version":"1.6.0","build_number":12})");
        QVERIFY(runTask(f.service.checkForUpdate()));
        QCOMPARE(f.server.requests().first().path, QString("/checklists/version.json"));
        QCOMPARE(f.server.requests().first().method, QByteArray("GET"));
        // The 10000 ms time limit is read from the client's record, since the server cannot see
        // it.
        QCOMPARE(int(f.http.sent().first().timeout.count()), 10000);
    }

    void judgesTheVersionFile_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<QStringList>("changelog");
        QTest::addColumn<bool>("critical");
        QTest::addColumn<bool>("logged");

        // Build 12 is an update and build 11 is not; changelog entries of other types become text
        // (42 to "42") and a download_url of the wrong type is ignored without a log line.
        QTest::newRow("newer build") << 200
                                     << QByteArray(R"({"version":"1.6.0","build_number":12,"download_url":5,)"
                                                   R"("changelog":["Faster start",42],"is_critical":true})")
                                     << true << "1.6.0" << qint64(12) << QStringList{"Faster start", "42"}
                                     << true << false;
        QTest::newRow("same build") << 200 << QByteArray(R"({"version":"1.5.0","build_number":11})") << false
                                    << "" << qint64(0) << QStringList() << false << false;
        QTest::newRow("no build number") << 200 << QByteArray(R"({"version":"9.0.0"})") << false << ""
                                         << qint64(0) << QStringList() << false << false;
        // Fractional build numbers are truncated, so 12.9 counts as 12 (an update) and 11.9 as 11
        // (none).
        QTest::newRow("12.9 counts as 12") << 200 << QByteArray(R"({"version":"1.6","build_number":12.9})")
                                           << true << "1.6" << qint64(12) << QStringList() << false << false;
        QTest::newRow("11.9 counts as 11") << 200 << QByteArray(R"({"build_number":11.9})") << false << ""
                                           << qint64(0) << QStringList() << false << false;
        // A version of any JSON type becomes text, and null changelog or critical values count as
        // absent, with no log line.
        QTest::newRow("version of any type, null critical")
            << 200 << QByteArray(R"({"version":2,"build_number":13,"changelog":null,"is_critical":null})")
            << true << "2" << qint64(13) << QStringList() << false << false;
        // A build number too large for qint64 is clamped to its maximum instead of overflowing.
        QTest::newRow("huge build number")
            << 200 << QByteArray(R"({"build_number":1e300})") << true << ""
            << std::numeric_limits<qint64>::max() << QStringList() << false << false;
        // A 404 is simply no update and is not logged, whatever its body says.
        QTest::newRow("not found") << 404 << QByteArray(R"({"build_number":99})") << false << "" << qint64(0)
                                   << QStringList() << false << false;
        // A build number sent as text is an error, not converted.
        QTest::newRow("build number as text") << 200 << QByteArray(R"({"build_number":"12"})") << false << ""
                                              << qint64(0) << QStringList() << false << true;
        // A changelog that is not a list is an error even when the build is old, while a bad
        // critical flag is only an error when the build is newer.
        QTest::newRow("changelog not a list, old build")
            << 200 << QByteArray(R"({"build_number":3,"changelog":"x"})") << false << "" << qint64(0)
            << QStringList() << false << true;
        QTest::newRow("critical not a boolean")
            << 200 << QByteArray(R"({"build_number":12,"is_critical":"yes"})") << false << "" << qint64(0)
            << QStringList() << false << true;
        QTest::newRow("critical not a boolean, old build")
            << 200 << QByteArray(R"({"build_number":11,"is_critical":"yes"})") << false << "" << qint64(0)
            << QStringList() << false << false;
        // A body that is not JSON, or JSON that is not an object, is logged as an error.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << "" << qint64(0) << QStringList()
                                  << false << true;
        QTest::newRow("not an object")
            << 200 << QByteArray("[12]") << false << "" << qint64(0) << QStringList() << false << true;
    }
    void judgesTheVersionFile() {
        QFETCH(int, status);
        QFETCH(QByteArray, file);
        QFETCH(bool, update);
        QFETCH(QString, version);
        QFETCH(qint64, build);
        QFETCH(QStringList, changelog);
        QFETCH(bool, critical);
        QFETCH(bool, logged);
        UpdateFixture f;
        f.publish(file, status);
        // The capture starts before the check so that it holds whatever the check logs.
        LogCapture log;
        const std::optional<UpdateInfo> info = runTask(f.service.checkForUpdate());
        QCOMPARE(info.has_value(), update);
        QCOMPARE(log.contains("Error checking for updates: Exception: "), logged);
        if (!info)
            return;
        QCOMPARE(info->version, version);
        QCOMPARE(info->buildNumber, build);
        QCOMPARE(info->changelog, changelog);
        QCOMPARE(info->isCritical, critical);
    }

    void unreachableServerMeansNoUpdate() {
        UpdateFixture f;
        // A dropped connection also gives no update and logs why.
        f.server.setReply("GET", "/checklists/version.json", Reply::closeConnection());
        LogCapture log;
        QCOMPARE(runTask(f.service.checkForUpdate()).has_value(), false);
        QVERIFY(log.contains("Error checking for updates: Exception: Could not reach the server"));
    }

    // The skipped version is compared as a whole string, so 1.6.1 and 1.6 do not match 1.6.0.
    void remembersTheSkippedVersionExactly() {
        UpdateFixture f;
        QVERIFY(!runTask(f.service.hasSkippedVersion("1.6.0")));
        runTask(f.service.skipVersion("1.6.0"));
        QCOMPARE(f.preferences.getString("skipped_version"), std::optional<QString>("1.6.0"));
        QVERIFY(runTask(f.service.hasSkippedVersion("1.6.0")));
        QVERIFY(!runTask(f.service.hasSkippedVersion("1.6.1")));
        QVERIFY(!runTask(f.service.hasSkippedVersion("1.6")));
    }

    void storeFailuresAreQuiet() {
        FailingPreferencesStore preferences;
        // A stored value of the wrong type reads as "not skipped" rather than failing; a failed
        // write is logged, not thrown to the caller.
        preferences.seed("skipped_version", true); // a value of the wrong type
        NetworkHttpClient http;
        UpdateService service(http, preferences, "http://127.0.0.1:1");
        QVERIFY(!runTask(service.hasSkippedVersion("1.6.0")));
        LogCapture log;
        runTask(service.skipVersion("1.6.0"));
        QVERIFY(log.contains("Error skipping version: Exception: Could not write preference"));
    }

    // A critical update shows even when its version was skipped; skipping some other version hides
    // nothing.
    void dialogShowsWhenDue_data() {
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<bool>("shown");
        QTest::newRow("new version") << false << "" << true;
        QTest::newRow("skipped version") << false << "1.6.0" << false;
        QTest::newRow("other version skipped") << false << "1.5.9" << true;
        QTest::newRow("critical though skipped") << true << "1.6.0" << true;
    }
    void dialogShowsWhenDue() {
        QFETCH(bool, critical);
        QFETCH(QString, skipped);
        QFETCH(bool, shown);
        UpdateFixture f;
        f.publish(QByteArray(R"({"version":"1.6.0","build_number":12,"is_critical":)") +
                  (critical ? "true" : "false") + "}");
        if (!skipped.isEmpty())
            f.preferences.setString("skipped_version", skipped);
        StubScreen screen;
        // The dialog only appears over a screen that is shown.
        screen.setShown(true);
        UpdateDialog dialog(f.service, f.urls, &screen);
        runTask(showUpdateDialogIfAvailable(screen, dialog, f.service));
        QCOMPARE(dialog.isOpen(), shown);
        if (shown)
            QCOMPARE(dialog.isCritical(), critical);
    }

    // The first check has a newer build but a screen never set shown; the second has a shown
    // screen but only build 11.
    void nothingIsShownOverAClosedScreenOrWithoutUpdate() {
        UpdateFixture f;
        StubScreen screen;
        UpdateDialog dialog(f.service, f.urls, &screen);
        f.publish(R"({"version":"1.6.0","build_number":12})");
        runTask(showUpdateDialogIfAvailable(screen, dialog, f.service));
        QVERIFY(!dialog.isOpen());

        screen.setShown(true);
        f.publish(R"({"version":"1.5.0","build_number":11})");
        runTask(showUpdateDialogIfAvailable(screen, dialog, f.service));
        QVERIFY(!dialog.isOpen());
    }

    void skipStoresTheVersionAndCloses() {
        UpdateFixture f;
        UpdateDialog dialog(f.service, f.urls);
        QSignalSpy closed(&dialog, &UpdateDialog::closed);
        dialog.show(criticalUpdate(false));
        QCOMPARE(dialog.title(), QString("UPDATE AVAILABLE"));
        QCOMPARE(dialog.versionText(), QString("Version 1.6.0 (Build 12)"));
        dialog.skip();
        // The close is polled for, so it may come after skip returns; closed must still fire
        // exactly once.
        QTRY_VERIFY(!dialog.isOpen());
        QCOMPARE(closed.count(), 1);
        QVERIFY(runTask(f.service.hasSkippedVersion("1.6.0")));
    }

    // A critical dialog ignores a tap outside and skip, stores no skipped version, yet later still
    // closes it; a non-critical one closes on a tap outside.
    void criticalUpdateCannotBeSkippedOrTappedAway() {
        UpdateFixture f;
        UpdateDialog dialog(f.service, f.urls);
        dialog.show(criticalUpdate(true));
        QCOMPARE(dialog.title(), QString("CRITICAL UPDATE"));
        dialog.tapOutside();
        dialog.skip();
        // Waits briefly so that a close arriving after the calls would still be caught.
        QTest::qWait(20);
        QVERIFY(dialog.isOpen());
        QCOMPARE(f.preferences.getString("skipped_version"), std::nullopt);
        dialog.later();
        QVERIFY(!dialog.isOpen());

        dialog.show(criticalUpdate(false));
        dialog.tapOutside();
        QVERIFY(!dialog.isOpen());
    }

    void updateOpensTheStorePageOrSaysItCouldNot_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("refused") << false;
    }
    void updateOpensTheStorePageOrSaysItCouldNot() {
        QFETCH(bool, opens);
        UpdateFixture f;
        StubUrlOpener opener(opens);
        UpdateDialog dialog(f.service, opener);
        dialog.show(criticalUpdate(true));
        // Each update call hands exactly one URL to the opener; success closes the dialog, refusal
        // keeps it open with a red message.
        dialog.update();
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(dialog.isOpen(), !opens);
        QCOMPARE(dialog.messages()->isVisible(), !opens);
        if (!opens) {
            QCOMPARE(dialog.messages()->text(), QString("Could not open Play Store"));
            QCOMPARE(paletteColor(dialog.messages()->background(), false), QColor(0xFF, 0x00, 0x00));
        }
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(UpdateServiceTest)
#include "tst_update_service.moc"
