// The checklist client against the real checklist server, serving a copy of
// the sample files from a directory of its own.

#include "checklist_samples.h"
#include "core/app_error.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/download_manager.h"
#include "server_process.h"
#include "wait_for.h"

#include <QTemporaryDir>
#include <QTest>

class ChecklistEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Walks the client through one session against a live server, then restarts it with the server
    // gone. Within the session it fetches the index, downloads a320, detects a newer version and
    // downloads it, and gets a 404 from a bad server URL. After the restart it must read the
    // downloaded data back from disk.
    void downloadUpdateAndUseOfflineAfterRestart() {
        QTemporaryDir serverHome;
        QTemporaryDir checklistDir;
        QTemporaryDir appHome;
        // The server reads from a copy of the samples, so publishVersion below can edit a file
        // without touching the originals.
        QVERIFY(copySamples(checklistDir.path()));
        ServerProcess server(serverHome.path());
        server.setEnvironmentValue("AVILUNE_SERVER_CHECKLIST_DIR", checklistDir.path());
        const QString baseUrl = server.start();
        // An empty base URL means the server did not start.
        QVERIFY(!baseUrl.isEmpty());

        SystemClock clock;
        const QString preferencesFile = appHome.filePath("preferences.sqlite");
        {
            // Its open connections go with it, so the server can stop at once.
            NetworkHttpClient http;
            SqlitePreferencesStore preferences(preferencesFile);
            DownloadManager manager(http, preferences, clock, baseUrl + "/checklists");
            runTask(manager.init());

            ServerChecklistIndex index = runTask(manager.fetchAvailableChecklists());
            QCOMPARE(index.checklists.size(), 3);
            const ServerChecklist a320 = index.checklists[0];
            QCOMPARE(a320.id, QString("a320"));
            const QString fileUrl = ServerChecklist::resolveUrl(manager.serverUrl(), a320.url);
            const ChecklistDataFile downloaded = runTask(manager.downloadChecklist(a320.id, fileUrl));
            QVERIFY(!downloaded.checklists.isEmpty());
            // Straight after a download, the local version matches the index, so no updates are
            // reported.
            QVERIFY(runTask(manager.checkForUpdates(index)).isEmpty());

            // Raises a320 to 1.1 on the server. The index must be fetched again before
            // checkForUpdates can see the change.
            QVERIFY(publishVersion(checklistDir.filePath("a320.json"), "1.1"));
            index = runTask(manager.fetchAvailableChecklists());
            QCOMPARE(runTask(manager.checkForUpdates(index)), QList<ChecklistUpdateInfo>({{"a320"}}));
            // Downloading again from the same file URL brings the local copy to 1.1, which clears
            // the update.
            runTask(manager.downloadChecklist(a320.id, fileUrl));
            QVERIFY(runTask(manager.checkForUpdates(index)).isEmpty());

            // The server has nothing at this path, so the fetch fails and its error text carries
            // the 404 status.
            runTask(manager.setServerUrl(baseUrl + "/nowhere"));
            QCOMPARE(failureText(manager.fetchAvailableChecklists()),
                     QString("Exception: Server returned 404"));
            runTask(manager.resetToDefaultServer());
        }
        // From here on, only the preferences file and the stored checklists remain.
        server.stop();

        NetworkHttpClient http;
        SqlitePreferencesStore preferences(preferencesFile);
        // A new manager on the same preferences file stands in for an app restart with no server
        // to reach.
        DownloadManager restarted(http, preferences, clock, baseUrl + "/checklists");
        runTask(restarted.init());
        QCOMPARE(runTask(restarted.getDownloadedChecklists()), QStringList({"a320"}));
        // The stored version is 1.1 from the second download, not the original one.
        QCOMPARE(runTask(restarted.getLocalVersion("a320")), std::optional<QString>("1.1"));
        const std::optional<ChecklistDataFile> offline = runTask(restarted.loadLocalChecklist("a320"));
        QVERIFY(offline);
        QCOMPARE(offline->version, QString("1.1"));
        QVERIFY(!offline->checklists.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ChecklistEndToEndTest)
#include "tst_checklist_end_to_end.moc"
