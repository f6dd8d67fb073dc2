/*
 * Tests the SimBrief service against a local HTTP server: fetching a pilot's flight plan by ID,
 * percent-encoding that ID into the query, the request's limits, the message and log line each
 * broken answer produces, tolerance of missing or odd sections, and keeping the pilot ID in
 * preferences. Most tests build a Setup, register a canned reply for the fetcher path, drive the
 * coroutine to its end with runTask or failureText, then compare the parsed plan, the requests the
 * server saw and the captured log lines. Pilot-ID tests build their own store and service with a
 * base URL on port 1.
 */
#include "core/app_error.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/simbrief_service.h"
#include "fakes.h"
#include "log_capture.h"
#include "recording_http_client.h"
#include "test_http_server.h"
#include "wait_for.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

// The one path every fetch targets; replies are registered under it and each recorded request is
// checked against it.
const QString fetcherPath = "/api/xml.fetcher.php";

// Reads a file from the simbrief test data folder; a missing file aborts the whole run through
// qFatal rather than failing one test.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/simbrief/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// A complete plan grown past 5 MB by a long route log, as a long-haul plan
// with every waypoint and wind level would be.
QByteArray fiveMegabytePlan() {
    QByteArray fixes;
    int i = 0;
    // Grows until at least 5 MiB; each fix gets a distinct ident (WP0, WP1, …), with commas
    // between fixes but none before the first.
    while (fixes.size() < 5 * 1024 * 1024) {
        if (i > 0)
            fixes += ',';
        fixes += QStringLiteral(R"({"ident":"WP%1","type":"wpt","altitude_feet":"37000","wind_data":)"
                                R"({"level":[{"altitude":"35000","wind_dir":"270","wind_spd":"85"}]}})")
                     .arg(i++)
                     .toUtf8();
    }
    // Trimmed so the last byte is the top-level object's closing brace; chopping it lets
    // navlog_full be appended inside that object, which the final "}}" closes again.
    QByteArray plan = fixture("ofp_kgs.json").trimmed();
    plan.chop(1); // the closing brace
    return plan + R"(,"navlog_full":{"fix":[)" + fixes + "]}}";
}

// A service against a local server, over the real HTTP client.
struct Setup {
    // Members initialize in declaration order, so the server exists and has its base URL before
    // the service is built from it.
    TestHttpServer server;
    NetworkHttpClient http;
    MemoryPreferencesStore preferences;
    SimbriefService service{http, preferences, server.baseUrl().toString() + "/"};
};

} // namespace

class SimbriefServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fetchesThePlanOfAPilot() {
        Setup setup;
        setup.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_kgs.json")));
        LogCapture log;
        // The capture starts before the fetch so anything logged during it is caught; a successful
        // fetch must log nothing.
        const SimbriefOFP ofp = runTask(setup.service.fetchOFP("412087"));
        QCOMPARE(ofp.originIcao, QString("EDDF"));
        QCOMPARE(ofp.destinationIcao, QString("KBOS"));
        QCOMPARE(ofp.callsign(), QString("DLH400"));
        QCOMPARE(ofp.ete, QString("7H03M"));
        QCOMPARE(ofp.blockFuel, QString("60545"));

        QCOMPARE(setup.server.requests().size(), 1);
        const TestHttpServer::Request& request = setup.server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, fetcherPath);
        // The raw query is compared as text, so the order matters: userid first, then json=1.
        QCOMPARE(request.rawQuery, QString("userid=412087&json=1"));
        QVERIFY(request.body.isEmpty());
        QCOMPARE(log.lines(), QStringList());
        // The fetch neither reads nor writes the stored ID.
        QVERIFY(!setup.service.pilotId());
        QVERIFY(!setup.preferences.contains(SimbriefService::pilotIdKey));
    }

    // Whatever the pilot typed reaches the fetcher as the one query value.
    void pilotIdIsSentPercentEncoded_data() {
        QTest::addColumn<QString>("pilotId");
        QTest::addColumn<QString>("rawQuery");
        QTest::newRow("digits") << "412087"
                                << "userid=412087&json=1";
        QTest::newRow("inner blank") << "412 087"
                                     << "userid=412%20087&json=1";
        // An ID holding & and = must stay one value; if it were not encoded it would add or
        // override query items, which the two-item check below rules out.
        QTest::newRow("query characters") << "1&json=0&userid=2"
                                          << "userid=1%26json%3D0%26userid%3D2&json=1";
        // Plus is encoded as %2B so it is not read as a blank, hash so it does not start a
        // fragment, and percent so it is not read as an escape.
        QTest::newRow("plus, hash and percent") << "1+2#3%41"
                                                << "userid=1%2B2%233%2541&json=1";
        // Non-ASCII letters go out as their UTF-8 bytes; the slash is encoded as well.
        QTest::newRow("letters beyond ASCII") << "Zoë/7"
                                              << "userid=Zo%C3%AB%2F7&json=1";
        // A long ID is sent whole, with no truncation.
        QTest::newRow("200 characters") << QString(200, 'k') << "userid=" + QString(200, 'k') + "&json=1";
    }
    void pilotIdIsSentPercentEncoded() {
        QFETCH(QString, pilotId);
        QFETCH(QString, rawQuery);
        Setup setup;
        setup.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_lbs.json")));
        runTask(setup.service.fetchOFP(pilotId));
        QCOMPARE(setup.server.requests().size(), 1);
        const TestHttpServer::Request& request = setup.server.requests().first();
        QCOMPARE(request.path, fetcherPath);
        QCOMPARE(request.rawQuery, rawQuery);
        const QUrlQuery query = request.query();
        QCOMPARE(query.queryItems().size(), 2);
        // Decoding the sent value fully must give back exactly what the pilot typed.
        QCOMPARE(query.queryItemValue("userid", QUrl::FullyDecoded), pilotId);
        QCOMPARE(query.queryItemValue("json"), QString("1"));
    }

    void requestHasTheTimeLimitAndNoHeaders() {
        TestHttpServer server;
        server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_kgs.json")));
        // The recording client keeps each request the service hands it, so its timeout, method,
        // headers and body can be inspected directly.
        RecordingHttpClient http;
        MemoryPreferencesStore preferences;
        SimbriefService service(http, preferences, server.baseUrl().toString());
        runTask(service.fetchOFP("7"));
        QCOMPARE(http.sent().size(), 1);
        QCOMPARE(http.sent().first().timeout, std::chrono::milliseconds(15000));
        QCOMPARE(http.sent().first().method, QByteArray("GET"));
        QVERIFY(http.sent().first().headers.isEmpty());
        QVERIFY(http.sent().first().body.isEmpty());
    }

    // Every broken answer fails with a message the pilot can read, logged once.
    void failuresCarryTheirMessages_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The status is checked before the body: a 404 fails even when its body is a valid plan.
        QTest::newRow("not found, whatever the body")
            << 404 << fixture("ofp_kgs.json") << "Failed to fetch OFP (HTTP 404)";
        QTest::newRow("server error") << 500 << QByteArray("oops") << "Failed to fetch OFP (HTTP 500)";
        QTest::newRow("fetcher reports an error") << 200 << fixture("error_answer.json")
                                                  << "Error: No flight plan was found for Pilot ID 999999999";
        // A missing, null or blank result falls back to the generic API error text instead of
        // showing an empty message.
        QTest::newRow("error without a result")
            << 200 << QByteArray(R"({"fetch":{"status":"Error"}})") << "SimBrief API error";
        QTest::newRow("error with a null result")
            << 200 << QByteArray(R"({"fetch":{"status":"Error","result":null}})") << "SimBrief API error";
        QTest::newRow("error with a blank result")
            << 200 << QByteArray(R"({"fetch":{"status":"Error","result":"  "}})") << "SimBrief API error";
        QTest::newRow("not JSON") << 200 << fixture("not_json.html")
                                  << "The server sent an answer that could not be read";
        QTest::newRow("empty body") << 200 << QByteArray()
                                    << "The server sent an answer that could not be read";
        // The first 700 bytes of a valid plan: JSON cut off mid-document.
        QTest::newRow("cut-off JSON")
            << 200 << fixture("ofp_kgs.json").left(700) << "The server sent an answer that could not be read";
        // Valid JSON that is not an object is a type error naming the JSON type found; 42 is
        // reported as integer.
        QTest::newRow("top level an array")
            << 200 << QByteArray("[]") << "TypeError: the flight plan should be an object but is array";
        QTest::newRow("top level a number")
            << 200 << QByteArray("42") << "TypeError: the flight plan should be an object but is integer";
        // Five megabytes of unclosed braces must end in the unreadable-answer message rather than
        // a crash.
        QTest::newRow("five megabytes of garbage")
            << 200 << QByteArray(5 * 1024 * 1024, '{') << "The server sent an answer that could not be read";
    }
    void failuresCarryTheirMessages() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Setup setup;
        setup.server.setReply("GET", fetcherPath, Reply::json(status, body));
        LogCapture log;
        // failureText gives the failure's text prefixed with "Exception: "; the log must hold that
        // exact text after the fetch-error prefix.
        const QString text = failureText(setup.service.fetchOFP("412087"));
        QCOMPARE(text, "Exception: " + message);
        QVERIFY(log.lines().contains("SimBrief OFP fetch error: " + text));
    }

    void networkFailureIsReported() {
        Setup setup;
        setup.server.setReply("GET", fetcherPath, Reply::closeConnection());
        LogCapture log;
        const QString text = failureText(setup.service.fetchOFP("412087"));
        // The network error's wording depends on the platform, so only the prefix and some text
        // after it are checked ("Exception: " alone is 11 characters).
        QVERIFY2(text.startsWith("Exception: ") && text.size() > 12, qPrintable(text));
        QVERIFY(log.lines().contains("SimBrief OFP fetch error: " + text));
    }

    // Only a "fetch" object whose status is exactly "Error" stops the load.
    void otherFetchValuesDoNotStopTheLoad_data() {
        QTest::addColumn<QByteArray>("fetch");
        // Each row is a fetch value that must not count as an error: another status, a different
        // case, a non-text status, or fetch not being an object at all.
        QTest::newRow("success") << QByteArray(R"({"status":"Success"})");
        QTest::newRow("lower-case error") << QByteArray(R"({"status":"error","result":"x"})");
        QTest::newRow("status not text") << QByteArray(R"({"status":["Error"]})");
        QTest::newRow("a text") << QByteArray(R"("Error")");
        QTest::newRow("null") << QByteArray("null");
    }
    void otherFetchValuesDoNotStopTheLoad() {
        QFETCH(QByteArray, fetch);
        Setup setup;
        setup.server.setReply(
            "GET", fetcherPath,
            Reply::json(200, R"({"fetch":)" + fetch + R"(,"origin":{"icao_code":"LOWW"}})"));
        QCOMPARE(runTask(setup.service.fetchOFP("1")).originIcao, QString("LOWW"));
    }

    void allSectionsMissingStillLoads() {
        Setup setup;
        setup.server.setReply("GET", fetcherPath, Reply::json(200, "{}"));
        const SimbriefOFP ofp = runTask(setup.service.fetchOFP("1"));
        // Defaults when every section is missing: a flight level of bare "FL", a distance of " NM"
        // with no number, KG units, callsign N/A and an empty origin.
        QCOMPARE(ofp.flightLevel, QString("FL"));
        QCOMPARE(ofp.distance, QString(" NM"));
        QCOMPARE(ofp.fuelUnits, QString("KG"));
        QCOMPARE(ofp.weightUnits, QString("KG"));
        QCOMPARE(ofp.callsign(), QString("N/A"));
        QCOMPARE(ofp.originIcao, QString());
    }

    // Values of unusable types are named in the log; the plan still loads.
    void ignoredValuesAreLogged() {
        Setup setup;
        setup.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_wrong_types.json")));
        LogCapture log;
        const SimbriefOFP ofp = runTask(setup.service.fetchOFP("1"));
        QCOMPARE(ofp.aircraftIcao, QString("B77W"));
        // Every ignored value goes into a single log line naming its path and JSON type, while
        // usable values such as the aircraft still load.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("SimBrief OFP values ignored: "));
        QVERIFY(log.lines().first().contains("general.route (boolean)"));
    }

    void largePlanLoads() {
        Setup setup;
        const QByteArray plan = fiveMegabytePlan();
        // Guards the builder itself: the plan really is past 5 MiB.
        QVERIFY(plan.size() > 5 * 1024 * 1024);
        setup.server.setReply("GET", fetcherPath, Reply::json(200, plan));
        const SimbriefOFP ofp = runTask(setup.service.fetchOFP("412087"));
        QCOMPARE(ofp.originIcao, QString("EDDF"));
        // Values from the original fixture still parse with the large route log appended after
        // them.
        QCOMPARE(ofp.takeoffWeight, QString("231535"));
    }

    void savedPilotIdIsKeptAtOnceAndStored() {
        MemoryPreferencesStore preferences;
        NetworkHttpClient http;
        SimbriefService service(http, preferences, "http://127.0.0.1:1");
        // Init over an empty store leaves no ID.
        runTask(service.init());
        QVERIFY(!service.pilotId());
        // Saving sets the ID held in memory and writes it under the pilot ID key.
        runTask(service.savePilotId("412087"));
        QCOMPARE(service.pilotId(), std::optional<QString>("412087"));
        QCOMPARE(preferences.getString(SimbriefService::pilotIdKey), std::optional<QString>("412087"));
    }

    // A new run reads the ID the last one stored, from the same file.
    void pilotIdSurvivesARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        NetworkHttpClient http;
        {
            SqlitePreferencesStore preferences(path);
            QVERIFY(preferences.isPersistent());
            SimbriefService service(http, preferences, "http://127.0.0.1:1");
            runTask(service.init());
            // The ID is stored as typed, leading blanks and inner space included; the comparison
            // below shows no trimming.
            runTask(service.savePilotId("  0042 7"));
        }
        SqlitePreferencesStore preferences(path);
        SimbriefService service(http, preferences, "http://127.0.0.1:1");
        // A fresh service has no ID until init reads it from the store.
        QVERIFY(!service.pilotId());
        runTask(service.init());
        QCOMPARE(service.pilotId(), std::optional<QString>("  0042 7"));
    }

    void unreadableStoredValueFailsInit() {
        MemoryPreferencesStore preferences;
        // A boolean stored under the key where a string ID is expected.
        preferences.setBool(SimbriefService::pilotIdKey, true);
        NetworkHttpClient http;
        SimbriefService service(http, preferences, "http://127.0.0.1:1");
        QVERIFY(failureText(service.init()).startsWith("Exception: "));
        // A failed init leaves no ID behind.
        QVERIFY(!service.pilotId());
    }

    void failedWriteIsReported() {
        FailingPreferencesStore preferences;
        NetworkHttpClient http;
        SimbriefService service(http, preferences, "http://127.0.0.1:1");
        // The message names the key and the store's error text.
        QCOMPARE(failureText(service.savePilotId("9")),
                 QString("Exception: Could not write preference \"simbrief_pilot_id\": disk I/O error"));
        // Kept for this run all the same.
        QCOMPARE(service.pilotId(), std::optional<QString>("9"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SimbriefServiceTest)
#include "tst_simbrief_service.moc"
