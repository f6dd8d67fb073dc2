/*
 * Tests CurrentFlight from three sources: SimBrief plan fixtures read as JSON, a departure and
 * destination typed by hand, and text saved in preferences. It also tests FlightProvider, which
 * keeps one flight in a preferences store and signals each change, and SimbriefService, which
 * hands each plan it fetches to a handler. Every case builds its own store, provider and server,
 * so no state carries between cases. The persistence case puts three providers on one SQLite file
 * in turn and waits for each write, which stands in for an application restart.
 */
#include "core/http_client.h"
#include "core/json.h"
#include "core/preferences_store.h"
#include "data/flight/current_flight.h"
#include "data/services/simbrief_service.h"
#include "log_capture.h"
#include "preference_writes.h"
#include "providers/flight_provider.h"
#include "test_http_server.h"
#include "wait_for.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

// Reads a SimBrief fixture from the test data directory. A missing file stops the whole test
// binary through qFatal instead of failing a single case.
QByteArray plan(const QString& name) {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/simbrief/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Parses the fixture bytes and builds the flight the same way a fetched plan is built.
CurrentFlight flightOf(const QString& name) {
    return CurrentFlight::fromSimbriefPlan(json::parseBytes(plan(name)));
}

} // namespace

class CurrentFlightTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsThePlanInKilograms() {
        const CurrentFlight flight = flightOf("ofp_kgs.json");
        QCOMPARE(flight.origin, CurrentFlight::Origin::plan);
        QCOMPARE(flight.departure, QString("EDDF"));
        QCOMPARE(flight.destination, QString("KBOS"));
        QCOMPARE(flight.alternate, QString("KBDL"));
        QCOMPARE(flight.departureRunway, QString("25C"));
        QCOMPARE(flight.arrivalRunway, QString("22L"));
        QCOMPARE(flight.weightUnit, WeightUnit::kilograms);
        // Weights keep the plan's own unit; with kilograms the kilogram accessor returns the same
        // number unchanged.
        QCOMPARE(flight.takeoffWeight, std::optional<double>(231535));
        QCOMPARE(flight.landingWeight, std::optional<double>(179055));
        QCOMPARE(flight.takeoffWeightKg(), std::optional<double>(231535));
        QCOMPARE(flight.aircraftType, QString("A359"));
        QCOMPARE(flight.callsign, QString("DLH400"));
        QVERIFY(flight.isSet());
    }

    // A plan in pounds, without an alternate and without planned runways.
    void readsThePlanInPoundsWithoutAlternateOrRunways() {
        const CurrentFlight flight = flightOf("ofp_lbs.json");
        QCOMPARE(flight.departure, QString("KDFW"));
        QCOMPARE(flight.destination, QString("PHNL"));
        QCOMPARE(flight.alternate, QString());
        QCOMPARE(flight.departureRunway, QString());
        QCOMPARE(flight.arrivalRunway, QString());
        QCOMPARE(flight.weightUnit, WeightUnit::pounds);
        QCOMPARE(flight.takeoffWeight, std::optional<double>(177210));
        // 177210 lb and 145560 lb in kilograms.
        QVERIFY(qAbs(*flight.takeoffWeightKg() - 80381.10) < 0.01);
        QVERIFY(qAbs(*flight.landingWeightKg() - 66024.91) < 0.01);
        QCOMPARE(flight.aircraftType, QString("B38M"));
    }

    void planWithoutWeightsOrAircraftLeavesThemEmpty() {
        const CurrentFlight flight = flightOf("ofp_sections_missing.json");
        QCOMPARE(flight.departure, QString("LSZH"));
        QCOMPARE(flight.destination, QString("LEBL"));
        QVERIFY(!flight.takeoffWeight);
        QVERIFY(!flight.landingWeight);
        // With no weights in the plan, the unit still comes out as kilograms.
        QCOMPARE(flight.weightUnit, WeightUnit::kilograms);
        QCOMPARE(flight.aircraftType, QString());
    }

    // Weights sent as numbers, and values that are no weight.
    void weightsAsNumbersAndNonsense_data() {
        QTest::addColumn<QByteArray>("weights");
        QTest::addColumn<std::optional<double>>("takeoff");
        // A JSON number is taken as it is, and text is trimmed and then read. Zero, a word, an
        // object, or a weights section that is not an object each give no weight.
        QTest::newRow("number") << QByteArray(R"({"est_tow": 64000.5})") << std::optional<double>(64000.5);
        QTest::newRow("text") << QByteArray(R"({"est_tow": " 64000 "})") << std::optional<double>(64000);
        QTest::newRow("not a number") << QByteArray(R"({"est_tow": "heavy"})") << std::optional<double>();
        QTest::newRow("zero") << QByteArray(R"({"est_tow": "0"})") << std::optional<double>();
        QTest::newRow("object") << QByteArray(R"({"est_tow": {}})") << std::optional<double>();
        QTest::newRow("section is text") << QByteArray(R"("none")") << std::optional<double>();
    }
    void weightsAsNumbersAndNonsense() {
        QFETCH(QByteArray, weights);
        QFETCH(std::optional<double>, takeoff);
        // Builds the smallest plan that has an origin and a destination and splices in the row's
        // weights value; the last row gives "weights":"none".
        const Json answer =
            json::parseBytes(R"({"origin":{"icao_code":"EDDF"},"destination":{"icao_code":"EGLL"},)"
                             R"("weights":)" +
                             weights + "}");
        QCOMPARE(CurrentFlight::fromSimbriefPlan(answer).takeoffWeight, takeoff);
    }

    void typedFlightIsTrimmedAndInCapitals() {
        // Both codes are trimmed and upper-cased; a typed flight carries no weights.
        const CurrentFlight flight = CurrentFlight::typed(" eddf ", "egll");
        QCOMPARE(flight.departure, QString("EDDF"));
        QCOMPARE(flight.destination, QString("EGLL"));
        QCOMPARE(flight.origin, CurrentFlight::Origin::typed);
        QVERIFY(!flight.takeoffWeight);
    }

    void storedTextKeepsEveryField() {
        const CurrentFlight flight = flightOf("ofp_lbs.json");
        // A round trip through stored text must give back an equal flight, both for the pounds
        // plan without alternate or runways and for the kilograms plan with every field.
        QCOMPARE(CurrentFlight::fromStoredText(flight.toStoredText()), std::optional<CurrentFlight>(flight));
        const CurrentFlight withAll = flightOf("ofp_kgs.json");
        QCOMPARE(CurrentFlight::fromStoredText(withAll.toStoredText()),
                 std::optional<CurrentFlight>(withAll));
        // Text that is not JSON, a JSON array, and an object holding only a departure are all
        // refused.
        QVERIFY(!CurrentFlight::fromStoredText("not json"));
        QVERIFY(!CurrentFlight::fromStoredText("[]"));
        QVERIFY(!CurrentFlight::fromStoredText(R"({"departure":"EDDF"})"));
    }

    void providerSetsTypedAndClears() {
        MemoryPreferencesStore store;
        FlightProvider provider(store);
        // Counts emissions of changed, so each step below can check whether a change was
        // signalled.
        QSignalSpy changed(&provider, &FlightProvider::changed);
        QVERIFY(!provider.hasFlight());

        provider.setTyped("eddf", "egll");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(provider.departure(), QString("EDDF"));
        QCOMPARE(provider.destination(), QString("EGLL"));
        // Setting a flight writes it to the store under the provider's key.
        QVERIFY(store.contains(FlightProvider::flightKey));

        provider.setTyped("EDDF", "EGLL"); // the same flight: nothing to tell
        QCOMPARE(changed.size(), 1);

        provider.setTyped("EDDF", " "); // no destination: no flight
        QCOMPARE(changed.size(), 2);
        QVERIFY(!provider.hasFlight());
        // Clearing the flight also removes the key from the store, not just the value held in
        // memory.
        QVERIFY(!store.contains(FlightProvider::flightKey));
    }

    void flightSurvivesARestartAndSoDoesClearing() {
        // Each block below opens a fresh store on the same file, so each provider reads only what
        // an earlier block persisted.
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.sqlite");
        const CurrentFlight planned = flightOf("ofp_kgs.json");
        {
            SqlitePreferencesStore store(file);
            FlightProvider provider(store);
            provider.setFlight(planned);
            // Waits for the store's write to finish before the store goes out of scope, so the
            // next block reads the saved flight.
            waitForWrite(store.whenWritten());
        }
        {
            SqlitePreferencesStore store(file);
            FlightProvider provider(store);
            QCOMPARE(provider.flight(), std::optional<CurrentFlight>(planned));
            QCOMPARE(provider.alternate(), QString("KBDL"));
            // Clearing is persisted as well, so the third provider starts with no flight.
            provider.clear();
            waitForWrite(store.whenWritten());
        }
        SqlitePreferencesStore store(file);
        FlightProvider provider(store);
        QVERIFY(!provider.hasFlight());
    }

    void unreadableStoredFlightIsIgnoredWithALogLine() {
        MemoryPreferencesStore store;
        // The broken text is stored before the provider exists because the provider reads the
        // store when it is constructed.
        store.setString(FlightProvider::flightKey, "{broken");
        LogCapture log;
        FlightProvider provider(store);
        QVERIFY(!provider.hasFlight());
        // Exactly one log line is expected, and the flight is dropped instead of being half read.
        QCOMPARE(log.lines(), QStringList{"Stored flight ignored: not a flight"});
    }

    // The service hands every plan it reads to whoever set the handler; a
    // failed fetch hands nothing.
    void loadedPlanBecomesTheCurrentFlight() {
        TestHttpServer server;
        NetworkHttpClient http;
        MemoryPreferencesStore preferences;
        // The service is pointed at the local test server, so its fetcher path is answered by the
        // reply set below.
        SimbriefService service(http, preferences, server.baseUrl().toString());
        FlightProvider provider(preferences);
        service.setPlanLoadedHandler(
            [&provider](const CurrentFlight& planned) { provider.setFlight(planned); });

        server.setReply("GET", "/api/xml.fetcher.php", Reply::json(200, plan("ofp_lbs.json")));
        // runTask drives the fetch to completion; the handler has then already moved the plan into
        // the provider.
        runTask(service.fetchOFP("77310"));
        QCOMPARE(provider.departure(), QString("KDFW"));
        QCOMPARE(provider.flight()->weightUnit, WeightUnit::pounds);

        server.setReply("GET", "/api/xml.fetcher.php", Reply::json(404, "{}"));
        LogCapture log;
        // The 404 fetch yields a failure text, LogCapture takes its log output, and the provider
        // keeps the KDFW flight from the earlier fetch.
        QVERIFY(!failureText(service.fetchOFP("77310")).isEmpty());
        QCOMPARE(provider.departure(), QString("KDFW"));
    }
};

// Runs the test object without a GUI application; the moc include is needed because the class with
// Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(CurrentFlightTest)
#include "tst_current_flight.moc"
