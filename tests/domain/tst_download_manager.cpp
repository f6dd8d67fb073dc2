/*
 * Tests DownloadManager against a local TestHttpServer, through a RecordingHttpClient that keeps
 * each request with its timeout. A store can be made to refuse one key, and a ManualClock fixes
 * the download time. The cases cover the server address, the index fetch, and downloads that keep
 * data, time and version keys plus an ordered list of ids. They also cover online reads that store
 * nothing, update checks, and bad answers or failed writes that must leave earlier copies whole.
 * The last cases cover unreadable offline copies and decoding that must keep the event loop
 * turning.
 */
#include "core/app_error.h"
#include "core/clock.h"
#include "data/services/download_manager.h"
#include "fakes.h"
#include "log_capture.h"
#include "recording_http_client.h"
#include "test_http_server.h"
#include "wait_for.h"

#include <QFile>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using Reply = TestHttpServer::Reply;
using Progress = QList<QPair<QString, double>>;

namespace {

// Reads a checklist fixture; a missing file stops the whole test binary through qFatal.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/checklists/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Builds the smallest valid checklist file, with the version and aircraft spliced in and one TAXI
// checklist holding one item.
QByteArray dataFile(const QByteArray& version, const QByteArray& aircraft = "Airbus A320") {
    return R"({"version":")" + version + R"(","aircraft":")" + aircraft +
           R"(","checklists":[{"id":"taxi","name":"TAXI","items":[{"challenge":"FLAPS","response":"SET"}]}]})";
}

// Builds an index listing with each id reused as the aircraft and the file URL "/<id>.json". A
// comma is put only before entries after the first, so {{"a320","1.1"}} gives exactly one entry.
QByteArray indexListing(const QList<QPair<QByteArray, QByteArray>>& entries) {
    QByteArray checklists;
    for (const auto& [id, version] : entries)
        checklists += QByteArray(checklists.isEmpty() ? "" : ",") + R"({"id":")" + id + R"(","aircraft":")" +
                      id + R"(","url":"/)" + id + R"(.json","version":")" + version + R"("})";
    return R"({"server_name":"Test Server","version":"1.0","checklists":[)" + checklists + "]}";
}

// A store whose writes to one key fail, as a full disk would refuse them.
class KeyFailingStore : public MemoryPreferencesStore {
public:
    QString failingKey;
    // While failingKey names a key, each write to it throws AppError before reaching the memory
    // store, so that write stores nothing.
    PreferenceWrite setValue(const QString& key, const PreferenceValue& value) override {
        if (key == failingKey)
            throw AppError("Could not write preference \"" + key + "\": database or disk is full");
        return MemoryPreferencesStore::setValue(key, value);
    }
};

// A manager against the local test server, with a store and clock of its own.
struct ManagerFixture {
    TestHttpServer server;
    RecordingHttpClient http;
    KeyFailingStore store;
    // The start time carries 123 ms, so stored time texts show their milliseconds.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123), Qt::UTC)};
    DownloadManager manager;

    // The manager's server is the test server plus "/checklists"; tests pass limits to shorten the
    // timeouts.
    explicit ManagerFixture(DownloadLimits limits = {})
        : manager(http, store, clock, server.baseUrl().toString() + "/checklists", limits) {}

    // Built from the manager's current server URL, so it matches the path that serve() answers.
    QString fileUrl(const QString& id) const { return manager.serverUrl() + "/" + id + ".json"; }
    void serve(const QString& id, const Reply& reply) {
        server.setReply("GET", "/checklists/" + id + ".json", reply);
    }

    ChecklistDataFile download(const QString& id, Progress* progress = nullptr) {
        // The callback records progress only when the caller gave a list, so download() can be
        // called without one.
        DownloadManager::ProgressCallback onProgress = [progress](const QString& text, double fraction) {
            if (progress)
                progress->append({text, fraction});
        };
        return runTask(manager.downloadChecklist(id, fileUrl(id), onProgress));
    }

    // Returns the AppError text, or an empty string when the download succeeded; other exception
    // types pass through.
    QString downloadFailure(const QString& id) {
        try {
            download(id);
        } catch (const AppError& error) {
            return error.text();
        }
        return {};
    }

    // Everything the store holds about one data file.
    QStringList storedState(const QString& id) const {
        QStringList state{store.getStringList("downloaded_checklists").value_or(QStringList()).join(",")};
        for (const char* prefix : {"checklist_data_", "checklist_time_", "checklist_version_"})
            state.append(store.getString(QString::fromLatin1(prefix) + id).value_or("<none>"));
        return state;
    }
};

} // namespace

class DownloadManagerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverUrlIsTrimmedStoredAndReloaded() {
        ManagerFixture f;
        const QString defaultUrl = f.manager.serverUrl();
        // Surrounding whitespace is trimmed and the trailing slash kept. Because of that slash,
        // the index URL appends "index.json.php" with no extra slash, while the default gets
        // "/index.json.php".
        runTask(f.manager.setServerUrl("  https://checklists.example.net/data/ \t"));
        QCOMPARE(f.manager.serverUrl(), QString("https://checklists.example.net/data/"));
        QCOMPARE(f.store.getString("checklist_server_url"), QString("https://checklists.example.net/data/"));
        QCOMPARE(f.manager.indexUrl(), QString("https://checklists.example.net/data/index.json.php"));

        // A second manager on the same store reads the saved address in init().
        DownloadManager restarted(f.http, f.store, f.clock, defaultUrl);
        runTask(restarted.init());
        QCOMPARE(restarted.serverUrl(), QString("https://checklists.example.net/data/"));

        // Resetting writes the default address back into the store, not just into the manager.
        runTask(restarted.resetToDefaultServer());
        QCOMPARE(f.store.getString("checklist_server_url"), defaultUrl);
        QCOMPARE(restarted.indexUrl(), defaultUrl + "/index.json.php");

        // An address of spaces is empty once trimmed. The fetch then fails before any status
        // callback and before any request reaches the server.
        runTask(f.manager.setServerUrl("   "));
        QStringList statuses;
        DownloadManager::StatusCallback onStatus = [&](const QString& text) { statuses.append(text); };
        try {
            runTask(f.manager.fetchAvailableChecklists(onStatus));
            QFAIL("fetched without a server address");
        } catch (const AppError& error) {
            QCOMPARE(error.text(), QString("Exception: Server URL not configured"));
        }
        QVERIFY(statuses.isEmpty());
        QVERIFY(f.server.requests().isEmpty());
    }

    void indexIsFetchedWithinFifteenSeconds() {
        ManagerFixture f;
        f.server.setReply("GET", "/checklists/index.json.php",
                          Reply::json(200, indexListing({{"a320", "1.1"}})));
        QStringList statuses;
        DownloadManager::StatusCallback onStatus = [&](const QString& text) { statuses.append(text); };
        const ServerChecklistIndex index = runTask(f.manager.fetchAvailableChecklists(onStatus));

        // Status texts arrive in this order: connecting first, then parsing.
        QCOMPARE(statuses, QStringList({"CONNECTING TO SERVER", "PARSING INDEX"}));
        QCOMPARE(index.serverName, QString("Test Server"));
        QCOMPARE(index.checklists.size(), 1);
        QCOMPARE(index.checklists[0].version, QString("1.1"));
        // The index request is sent with a 15-second timeout when the fixture's default limits are
        // used.
        QCOMPARE(f.http.sent().last().timeout, 15000ms);
    }

    // The stored text is the server's, byte for byte, whatever it contains.
    void downloadStoresTheFileWithTimeAndVersion() {
        ManagerFixture f;
        // The fixture holds non-ASCII text, which must survive decoding and storing.
        const QByteArray body = fixture("non_ascii.json");
        f.serve("fa7x", Reply{200, body, {{"Content-Type", "application/json"}}});
        Progress progress;
        const ChecklistDataFile file = f.download("fa7x", &progress);

        // Progress runs through fixed fractions: 0 when downloading, 0.5 for parsing, 0.8 for
        // saving and 1 when complete.
        QCOMPARE(progress, Progress({{"DOWNLOADING fa7x", 0.0},
                                     {"PARSING DATA", 0.5},
                                     {"SAVING LOCALLY", 0.8},
                                     {"COMPLETE", 1.0}}));
        QCOMPARE(file.aircraft, QStringLiteral("Dassault Falcon 7X – Zürich Édition"));
        QCOMPARE(f.store.getString("checklist_data_fa7x")->toUtf8(), body);
        QCOMPARE(f.store.getString("checklist_version_fa7x"), QStringLiteral("2.1-β"));
        // The download time is stored as local ISO text with milliseconds from the manual clock.
        QCOMPARE(f.store.getString("checklist_time_fa7x"), f.clock.nowLocal().toString(Qt::ISODateWithMs));
        QCOMPARE(runTask(f.manager.getDownloadTime("fa7x")), std::optional<QDateTime>(f.clock.nowLocal()));
        QCOMPARE(runTask(f.manager.getDownloadedChecklists()), QStringList({"fa7x"}));
        // File downloads use a 30-second timeout, twice the index's.
        QCOMPARE(f.http.sent().last().timeout, 30000ms);

        const std::optional<ChecklistDataFile> stored = runTask(f.manager.loadLocalChecklist("fa7x"));
        QVERIFY(stored);
        // Dumping the loaded copy reproduces the server's bytes, so the fixture must be written in
        // the dump's own layout.
        QCOMPARE(json::dump(stored->toJson()).toUtf8(), body);
    }

    void onlineFetchStoresNothing() {
        ManagerFixture f;
        f.serve("a320", Reply::json(200, dataFile("1.0")));
        QStringList statuses;
        DownloadManager::StatusCallback onStatus = [&](const QString& text) { statuses.append(text); };
        const ChecklistDataFile file =
            runTask(f.manager.fetchChecklistOnline("a320", f.fileUrl("a320"), onStatus));
        QCOMPARE(file.checklists.size(), 1);
        QCOMPARE(statuses, QStringList({"LOADING a320", "PARSING DATA"}));
        // An online fetch leaves no key at all in the store.
        QVERIFY(f.store.keys().isEmpty());
        QCOMPARE(f.http.sent().last().timeout, 30000ms);

        f.serve("a320", Reply::json(404, "{}"));
        LogCapture log;
        try {
            runTask(f.manager.fetchChecklistOnline("a320", f.fileUrl("a320"), onStatus));
            QFAIL("a 404 answer was read");
        } catch (const AppError& error) {
            QCOMPARE(error.text(), QString("Exception: Fetch failed: 404"));
        }
        // A 404 is both thrown and logged once, with the error text after the prefix.
        QCOMPARE(log.lines(), QStringList({"Error fetching checklist: Exception: Fetch failed: 404"}));
    }

    void orderUpdatesAndRemoval() {
        ManagerFixture f;
        for (const char* id : {"a320", "b738", "a339"})
            f.serve(id, Reply::json(200, dataFile("1.0")));
        f.download("a320");
        f.download("b738");
        f.download("a339");
        runTask(f.manager.reorderChecklists({"a339", "a320", "b738"}));

        // Downloading again keeps the place and refreshes version and time.
        f.clock.advance(3'600'000);
        f.serve("a320", Reply::json(200, dataFile("1.00")));
        f.download("a320");
        // Downloading a320 again keeps the order set by reorderChecklists instead of moving the id
        // to the end.
        QCOMPARE(runTask(f.manager.getDownloadedChecklists()), QStringList({"a339", "a320", "b738"}));
        QCOMPARE(runTask(f.manager.getLocalVersion("a320")), std::optional<QString>("1.00"));
        QCOMPARE(runTask(f.manager.getDownloadTime("a320")), std::optional<QDateTime>(f.clock.nowLocal()));

        // Versions are compared as text; entries not downloaded never count.
        ServerChecklistIndex index;
        for (const auto& [id, version] : QList<QPair<QString, QString>>{{"b738", "1.1"},
                                                                        {"a320", "1.0"},
                                                                        {"a339", "1.0"},
                                                                        {"c172", "9"},
                                                                        {"b738", "1.0"},
                                                                        {"b738", "2"}})
            index.checklists.append(ServerChecklist{id, id, {}, "/" + id + ".json", version});
        // Local versions are a320 "1.00", a339 "1.0" and b738 "1.0". b738 "1.1" differs and
        // counts, and a320 "1.0" differs from "1.00" as text and counts. a339 and the b738 "1.0"
        // entry match, and c172 was never downloaded. b738 "2" counts again, so results follow
        // index order and keep duplicates.
        QCOMPARE(runTask(f.manager.checkForUpdates(index)),
                 QList<ChecklistUpdateInfo>({{"b738"}, {"a320"}, {"b738"}}));

        runTask(f.manager.removeDownloadedChecklist("b738"));
        // Removing an id that was never downloaded does nothing and throws nothing.
        runTask(f.manager.removeDownloadedChecklist("never-downloaded"));
        QCOMPARE(runTask(f.manager.getDownloadedChecklists()), QStringList({"a339", "a320"}));
        // Removal drops the id from the list and deletes its data, time and version keys.
        QCOMPARE(f.storedState("b738"), QStringList({"a339,a320", "<none>", "<none>", "<none>"}));
        QCOMPARE(runTask(f.manager.checkForUpdates(index)), QList<ChecklistUpdateInfo>({{"a320"}}));

        // Times with microseconds read to the millisecond; text that is no time is none.
        f.store.setString("checklist_time_a320", "2026-03-05T14:07:09.123456");
        QCOMPARE(runTask(f.manager.getDownloadTime("a320")),
                 std::optional<QDateTime>(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123))));
        f.store.setString("checklist_time_a320", "yesterday");
        QVERIFY(!runTask(f.manager.getDownloadTime("a320")));
    }

    void badAnswersStoreNothingAndKeepEarlierCopies_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("error");
        // The technical account logged before the manager's own line, if any.
        QTest::addColumn<QString>("detail");

        QTest::newRow("not found") << Reply::json(404, R"({"error":"gone"})")
                                   << "Exception: Download failed: 404"
                                   << "";
        QTest::newRow("wrong types")
            << Reply::json(200, R"({"version":"2.0","checklists":[{"id":"x","name":7}]})")
            << R"(Exception: TypeError: field "name" should be a string but is integer)"
            << "";
        QTest::newRow("not an object")
            << Reply::json(200, R"(["a320"])")
            << "Exception: TypeError: a checklist file should be an object but is array"
            << "";
        QTest::newRow("not json") << Reply::json(200, "version: 2.0")
                                  << "Exception: The server sent an answer that could not be read"
                                  << "Unreadable document: [json.exception.parse_error.101]";
        QTest::newRow("html error page with status 200")
            << Reply{200,
                     "<!DOCTYPE html><html><body>Database error</body></html>",
                     {{"Content-Type", "text/html"}}}
            << "Exception: The server sent a web page instead of checklist data"
            << "";
        QTest::newRow("empty body") << Reply::json(200, "") << "Exception: The server sent an empty answer"
                                    << "";
        QTest::newRow("ten megabytes")
            << Reply::json(200, R"({"aircraft":")" + QByteArray(10 * 1024 * 1024, 'x') + R"("})")
            << "Exception: The checklist file is too large (10 MB)"
            << "";
        QTest::newRow("stops answering mid-download")
            << Reply::stallMidBody(dataFile("2.0")) << "Exception: The server did not answer within 0.5 s"
            << "HTTP request failed: GET http://127.0.0.1:";
        QTest::newRow("connection drops mid-download")
            << Reply::cutOffMidBody(dataFile("2.0")) << "Exception: The server's answer broke off"
            << "HTTP request failed: GET http://127.0.0.1:";
    }

    void badAnswersStoreNothingAndKeepEarlierCopies() {
        QFETCH(Reply, reply);
        QFETCH(QString, error);
        QFETCH(QString, detail);
        DownloadLimits limits;
        // The file timeout is cut to 500 ms, so the stall row fails quickly and its message reads
        // 0.5 s.
        limits.fileTimeout = 500ms;
        ManagerFixture f(limits);
        f.serve("a320", Reply::json(200, dataFile("1.0")));
        // An earlier good copy at version 1.0; every bad answer below must leave it exactly as it
        // is.
        f.download("a320");
        const QStringList before = f.storedState("a320");

        f.serve("a320", reply);
        LogCapture log;
        const QString failure = f.downloadFailure("a320");
        QVERIFY2(failure.startsWith(error), qPrintable(failure));
        // With a detail, two log lines are expected: the technical account first, then the
        // manager's line.
        QCOMPARE(log.lines().size(), detail.isEmpty() ? 1 : 2);
        QVERIFY2(log.lines().first().startsWith(detail), qPrintable(log.lines().first()));
        QCOMPARE(log.lines().last(), "Error downloading checklist: " + failure);
        // No key changed, and the earlier copy still loads.
        QCOMPARE(f.storedState("a320"), before);
        QVERIFY(runTask(f.manager.loadLocalChecklist("a320")));
    }

    void badIndexAnswersFail_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("server error") << Reply::json(500, "{}") << "Exception: Server returned 500";
        QTest::newRow("wrong types")
            << Reply::json(200, R"({"server_name":["x"]})")
            << R"(Exception: TypeError: field "server_name" should be a string but is array)";
        QTest::newRow("html error page")
            << Reply{200, "\n  <html>Maintenance</html>", {{"Content-Type", "text/html"}}}
            << "Exception: The server sent a web page instead of checklist data";
        // With the index timeout at 300 ms, a server that never answers fails with "0.3 s" in the
        // message.
        QTest::newRow("hangs") << Reply::hang() << "Exception: The server did not answer within 0.3 s";
    }

    void badIndexAnswersFail() {
        QFETCH(Reply, reply);
        QFETCH(QString, error);
        DownloadLimits limits;
        limits.indexTimeout = 300ms;
        ManagerFixture f(limits);
        f.server.setReply("GET", "/checklists/index.json.php", reply);
        LogCapture log;
        QString failure;
        try {
            runTask(f.manager.fetchAvailableChecklists());
        } catch (const AppError& caught) {
            failure = caught.text();
        }
        QCOMPARE(failure, error);
        // Every index failure ends with the manager's line carrying the same text that was thrown.
        QCOMPARE(log.lines().last(), "Error fetching index: " + failure);
        // Only a failure on the line logs its technical account first.
        const bool timedOut = failure.contains("did not answer");
        QCOMPARE(log.lines().size(), timedOut ? 2 : 1);
        if (timedOut)
            QVERIFY(log.lines().first().startsWith("HTTP request failed: GET http://127.0.0.1:"));
    }

    // A refused write undoes the ones before it: a first download leaves no
    // trace, a new version leaves the earlier copy whole.
    void aFailedStoreWriteLeavesNoHalfChecklist_data() {
        QTest::addColumn<QString>("failingKey");
        QTest::newRow("data") << "checklist_data_a320";
        QTest::newRow("time") << "checklist_time_a320";
        QTest::newRow("version") << "checklist_version_a320";
        QTest::newRow("list") << "downloaded_checklists";
    }

    void aFailedStoreWriteLeavesNoHalfChecklist() {
        QFETCH(QString, failingKey);
        ManagerFixture f;
        f.serve("b738", Reply::json(200, dataFile("1.0")));
        f.download("b738");
        f.serve("a320", Reply::json(200, dataFile("3.0")));

        // The state before the failing download: b738 in the list and no a320 keys.
        const QStringList nothing = f.storedState("a320");
        f.store.failingKey = failingKey;
        QVERIFY(f.downloadFailure("a320").contains("database or disk is full"));
        if (failingKey != "downloaded_checklists")
            QCOMPARE(f.storedState("a320"), nothing);
        else
            QCOMPARE(f.storedState("a320"), QStringList({"b738", "<none>", "<none>", "<none>"}));

        // The list is written only for a new id; an earlier copy of the same id stays whole.
        f.store.failingKey.clear();
        f.serve("b738", Reply::json(200, dataFile("1.0", "Boeing 737-800")));
        const QStringList earlier = f.storedState("b738");
        // One second later, so a time written by the failed download would differ from the earlier
        // one.
        f.clock.advance(1000);
        f.serve("b738", Reply::json(200, dataFile("2.0")));
        // The list is not rewritten for an id that is already listed, so the list row fails on
        // b738's version key instead. The other rows map their a320 key to the matching b738 key.
        f.store.failingKey = failingKey == "downloaded_checklists" ? "checklist_version_b738" : failingKey;
        f.store.failingKey.replace("a320", "b738");
        QVERIFY(!f.downloadFailure("b738").isEmpty());
        // The failed write is undone, and b738's earlier data, time and version stay as they were.
        QCOMPARE(f.storedState("b738"), earlier);
    }

    void aDamagedOfflineCopyIsSkipped() {
        ManagerFixture f;
        f.serve("a320", Reply::json(200, dataFile("1.0")));
        f.download("a320");
        // Stores a cut-off JSON text for b738 and lists it first, as a damaged offline copy would
        // be.
        f.store.setString("checklist_data_b738", "{\"checklists\":[{\"items\":\"cut off");
        f.store.setStringList("downloaded_checklists", {"b738", "a320"});
        LogCapture log;
        // The damaged copy is skipped with a parse log line and a manager log line. An id with no
        // copy also gives none, and the good a320 copy still loads.
        QVERIFY(!runTask(f.manager.loadLocalChecklist("b738")));
        QVERIFY(log.contains("Unreadable document: [json.exception.parse_error"));
        QVERIFY(log.contains("Error loading local checklist: Exception: "));
        QVERIFY(!runTask(f.manager.loadLocalChecklist("c172")));
        QCOMPARE(runTask(f.manager.loadLocalChecklist("a320"))->aircraft, QString("Airbus A320"));
    }

    // The event loop keeps turning while a large file is decoded.
    void decodingLeavesTheEventLoopFree() {
        ManagerFixture f;
        QByteArray items;
        // 30000 items make decoding take long enough for timer ticks to be counted.
        for (int i = 0; i < 30000; ++i)
            items += QByteArray(i ? "," : "") + "{\"challenge\":\"ITEM " + QByteArray::number(i) +
                     "\",\"response\":\"CHECKED AND SET\"}";
        f.serve("big", Reply::json(200, R"({"checklists":[{"id":"all","items":[)" + items + "]}]}"));
        int ticks = 0;
        int ticksWhileDecoding = -1;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        // A zero-interval timer fires on each turn of the event loop, so ticks counts those turns.
        ticker.start(0);
        Progress progress;
        DownloadManager::ProgressCallback onProgress = [&](const QString& text, double) {
            // Ticks are reset when parsing starts and read when saving starts, so the captured
            // count is the number of loop turns during decoding.
            if (text == "PARSING DATA")
                ticks = 0;
            else if (text == "SAVING LOCALLY")
                ticksWhileDecoding = ticks;
        };
        const ChecklistDataFile file =
            runTask(f.manager.downloadChecklist("big", f.fileUrl("big"), onProgress));
        QCOMPARE(file.checklists[0].items.size(), 30000);
        // A count above zero shows the loop kept turning while the file was decoded.
        QVERIFY2(ticksWhileDecoding > 0, qPrintable(QString::number(ticksWhileDecoding)));
    }
};

QTEST_GUILESS_MAIN(DownloadManagerTest)
#include "tst_download_manager.moc"
