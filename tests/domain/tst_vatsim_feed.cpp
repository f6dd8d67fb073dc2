/*
 * Checks the VatsimFeed snapshot that fromJson builds from a network feed document. Covered are
 * controller and ATIS lookup by airport or by prefix, per-airport traffic taken from flight plans,
 * the split of stations along a route, network counts, and pilot positions. Most slots query one
 * small fixture, parsed once through small(). Others build inline documents, and the last slot
 * compares the indexed queries with a plain scan of a generated feed. Results are flattened to one
 * string per row by stations() and flights().
 */
#include "core/app_error.h"
#include "data/network/vatsim_feed.h"
#include "generated_feed.h"

#include <QFile>
#include <QTest>
#include <algorithm>

namespace {

// Reads the small feed fixture as JSON. A missing file aborts the run.
Json smallFeed() {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/network/vatsim_feed_small.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture vatsim_feed_small.json");
    return json::parseBytes(file.readAll());
}

// Parses the fixture once into a function-local static, so every slot queries the same snapshot.
const VatsimFeed& small() {
    static const VatsimFeed feed = VatsimFeed::fromJson(smallFeed());
    return feed;
}

// Writes each controller as callsign:facility label, separated by spaces and kept in result order,
// for example EDDF_TWR:TWR.
QString stations(const QList<VatsimController>& controllers) {
    QStringList texts;
    for (const VatsimController& controller : controllers)
        texts.append(controller.callsign + ':' + controller.facilityLabel());
    return texts.join(' ');
}

// Writes one entry per listed flight: callsign, DEP or ARR, aircraft, the other airport, then
// altitude/ground speed. Entries are separated by a comma and a space.
QString flights(const AirportTraffic& traffic) {
    QStringList texts;
    // Uses shortest round-trip formatting, so 364 prints without decimals while 24012.5 keeps its
    // fraction.
    const auto number = [](double value) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    };
    for (const AirportFlight& flight : traffic.flights) {
        texts.append(QStringLiteral("%1 %2 %3 %4 %5/%6")
                         .arg(flight.callsign, flight.directionLabel(), flight.aircraft, flight.otherAirport,
                              number(flight.altitudeFeet), number(flight.groundSpeedKnots)));
    }
    return texts.join(", ");
}

} // namespace

class VatsimFeedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsAirportControllers_data();
    void findsAirportControllers();
    void findsTheFirstAtis();
    void listsAirportTraffic();
    void splitsRouteControllers_data();
    void splitsRouteControllers();
    void matchesAirportByCallsignPrefix_data();
    void matchesAirportByCallsignPrefix();
    void countsTheNetwork();
    void readsNullAsAbsent();
    void keepsEveryPilotWithPosition();
    void refusesWrongTypes_data();
    void refusesWrongTypes();
    void indexedQueriesAgreeWithAScan();
};

// Stations are expected in the order the lookup returns them, higher facilities first; in these
// rows that means APP before TWR before DEL, with ATIS last. A short code such as ED takes every
// callsign that starts with it, so the region's centre, FSS and observer stations appear too.
void VatsimFeedTest::findsAirportControllers_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stations");

    QTest::newRow("frankfurt") << "EDDF"
                               << "EDDF_N_APP:APP EDDF_TWR:TWR EDDF_DEL:DEL EDDF_ATIS:ATIS";
    QTest::newRow("heathrow, two ATIS") << "EGLL"
                                        << "EGLL_APP:APP EGLL_ATIS:ATIS EGLL_D_ATIS:ATIS";
    QTest::newRow("prefix takes the region") << "ED"
                                             << "EDGG_CTR:CTR EDDF_N_APP:APP EDDF_TWR:TWR EDDM_TWR:TWR "
                                                "EDDF_DEL:DEL EDMM_FSS:FSS ED_OBS:OBS EDDF_ATIS:ATIS";
    QTest::newRow("nobody online") << "KJFK"
                                   << "";
}

void VatsimFeedTest::findsAirportControllers() {
    QFETCH(QString, code);
    QTEST(stations(small().airportControllers(code)), "stations");
}

// atis returns the first ATIS for an airport even when two are online, here EGLL_ATIS ahead of
// EGLL_D_ATIS. An ATIS without text lines gives empty text, and an airport with no ATIS gives no
// value.
void VatsimFeedTest::findsTheFirstAtis() {
    const std::optional<VatsimAtis> heathrow = small().atis("EGLL");
    QVERIFY(heathrow);
    QCOMPARE(heathrow->callsign, QStringLiteral("EGLL_ATIS"));
    QCOMPARE(heathrow->frequency, QStringLiteral("113.750"));
    QCOMPARE(heathrow->name, QStringLiteral("Grace Hill"));
    QCOMPARE(heathrow->atisText,
             QStringLiteral("HEATHROW INFORMATION BRAVO TIME 1450 ILS APPROACH RUNWAY 27L"));
    const std::optional<VatsimAtis> gatwick = small().atis("EGKK");
    QVERIFY(gatwick);
    QCOMPARE(gatwick->atisText, QString());
    QVERIFY(!small().atis("LFPG"));
}

// The counts come from flight plans: a departure is a plan whose departure is the airport, and an
// arrival is a plan whose arrival is the airport.
void VatsimFeedTest::listsAirportTraffic() {
    const AirportTraffic frankfurt = small().airportTraffic("EDDF");
    QCOMPARE(frankfurt.departures, 2);
    QCOMPARE(frankfurt.arrivals, 3);
    // Feed order; a circuit from and to the airport is listed twice.
    QCOMPARE(flights(frankfurt),
             QStringLiteral("DLH400 DEP A388 KJFK 364/0, BAW903 ARR A20N EGLL 24012.5/431, "
                            "DLH2AB DEP C172 EDDF 2500/140, DLH2AB ARR C172 EDDF 2500/140, "
                            "N172KS ARR ???? EDLW 0/0"));
    // An airport that no plan mentions gives zero counts and no flights.
    const AirportTraffic lisbon = small().airportTraffic("LPPT");
    QCOMPARE(lisbon.departures + lisbon.arrivals, 0);
    QVERIFY(lisbon.flights.isEmpty());
}

// Each route splits the stations into the departure airport's, the en route ones, and the arrival
// airport's. The second row expects the approach of an airport at neither end, EGLL_APP, to count
// as en route.
void VatsimFeedTest::splitsRouteControllers_data() {
    QTest::addColumn<QString>("departure");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("departureStations");
    QTest::addColumn<QString>("enroute");
    QTest::addColumn<QString>("arrivalStations");

    QTest::newRow("frankfurt to heathrow") << "EDDF"
                                           << "EGLL"
                                           << "EDDF_N_APP:APP EDDF_TWR:TWR EDDF_DEL:DEL EDDF_ATIS:ATIS"
                                           << "EDGG_CTR:CTR EGTT_CTR:CTR EDMM_FSS:FSS"
                                           << "EGLL_APP:APP EGLL_ATIS:ATIS EGLL_D_ATIS:ATIS";
    QTest::newRow("gatwick to paris, approach of another airport en route") << "EGKK"
                                                                            << "LFPG"
                                                                            << "EGKK_ATIS:ATIS"
                                                                            << "EGTT_CTR:CTR EGLL_APP:APP"
                                                                            << "LFPG_CTR:CTR";
    QTest::newRow("nobody at either end") << "KJFK"
                                          << "KBOS"
                                          << ""
                                          << ""
                                          << "";
}

void VatsimFeedTest::splitsRouteControllers() {
    QFETCH(QString, departure);
    QFETCH(QString, arrival);
    const RouteControllers route = small().routeControllers(departure, arrival);
    QTEST(stations(route.departure), "departureStations");
    QTEST(stations(route.enroute), "enroute");
    QTEST(stations(route.arrival), "arrivalStations");
}

// matchesAirport accepts the code followed by an underscore or by the end of the callsign. So
// EDDFX_TWR and EDDM_TWR miss, while a bare EDDF and the sectored EDDF_N_APP match.
void VatsimFeedTest::matchesAirportByCallsignPrefix_data() {
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<bool>("matches");

    QTest::newRow("tower") << "EDDF_TWR" << true;
    QTest::newRow("sector") << "EDDF_N_APP" << true;
    QTest::newRow("longer code") << "EDDFX_TWR" << false;
    QTest::newRow("no underscore") << "EDDF" << true;
    QTest::newRow("other airport") << "EDDM_TWR" << false;
}

void VatsimFeedTest::matchesAirportByCallsignPrefix() {
    QFETCH(QString, callsign);
    QTEST(VatsimFeed::matchesAirport(callsign, "EDDF"), "matches");
}

void VatsimFeedTest::countsTheNetwork() {
    // The fixture's totals are 5 pilots, 10 controllers and 4 ATIS, and an empty object gives all
    // zeros. The extra parentheses keep the braces from splitting the macro arguments.
    QVERIFY(small().networkStats() == (NetworkStats{.pilots = 5, .controllers = 10, .atis = 4}));
    QVERIFY(VatsimFeed::fromJson(Json::object()).networkStats() == NetworkStats());
}

void VatsimFeedTest::readsNullAsAbsent() {
    const Json document = json::parse(R"({
        "pilots": [{"callsign": "AVL1", "altitude": null, "groundspeed": null,
                    "flight_plan": {"departure": "EDDF", "arrival": null, "aircraft_short": null}}],
        "controllers": [{"callsign": "EDDF_TWR", "frequency": null, "name": null, "facility": null,
                         "logon_time": null, "latitude": null, "longitude": null}],
        "atis": [{"callsign": "EDDF_ATIS", "frequency": null, "name": null, "text_atis": null}]
    })");
    const VatsimFeed feed = VatsimFeed::fromJson(document);
    const QList<VatsimController> controllers = feed.airportControllers("EDDF");
    QCOMPARE(stations(controllers), QStringLiteral("EDDF_TWR:OBS EDDF_ATIS:ATIS"));
    QCOMPARE(controllers[0].frequency, QString());
    QCOMPARE(feed.atis("EDDF")->atisText, QString());
    QCOMPARE(flights(feed.airportTraffic("EDDF")), QStringLiteral("AVL1 DEP ????  0/0"));
    // Null top-level lists count as empty instead of throwing.
    const Json nullLists = {{"pilots", nullptr}, {"controllers", nullptr}, {"atis", nullptr}};
    QCOMPARE(VatsimFeed::fromJson(nullLists).networkStats().pilots, 0);
}

// Pilots without a flight plan are kept (they are traffic too) but never
// counted as an airport's departures or arrivals; a position that is missing
// or no place on the earth is none.
void VatsimFeedTest::keepsEveryPilotWithPosition() {
    const Json document = json::parse(R"({"pilots": [
        {"callsign": "DLH4", "latitude": 50.03, "longitude": 8.57, "altitude": 36000, "groundspeed": 460,
         "heading": 271, "flight_plan": {"departure": "EDDF", "arrival": "EGLL", "aircraft_short": "A20N",
                                         "flight_rules": "I"}},
        {"callsign": "DEABC", "latitude": -33.9, "longitude": 151.2, "altitude": 2500, "groundspeed": 95,
         "heading": 725},
        {"callsign": "N1", "latitude": 91, "longitude": 0, "flight_plan": {"departure": "", "arrival": "",
                                                                             "flight_rules": "V"}},
        {"callsign": "N2", "latitude": "north", "heading": -90}
    ]})");
    const VatsimFeed feed = VatsimFeed::fromJson(document);
    const std::vector<VatsimPilot>& pilots = feed.pilots();
    QCOMPARE(int(pilots.size()), 4);
    QCOMPARE(feed.networkStats().pilots, 4);

    QCOMPARE(pilots[0].callsign, QString("DLH4"));
    QVERIFY(pilots[0].position == (GeoPosition{50.03, 8.57}));
    QCOMPARE(pilots[0].altitudeFeet, 36000.0);
    QCOMPARE(pilots[0].groundSpeedKnots, 460.0);
    QCOMPARE(pilots[0].headingDegrees, 271);
    QVERIFY(pilots[0].hasFlightPlan);
    QCOMPARE(pilots[0].departure + pilots[0].arrival + pilots[0].aircraft, QString("EDDFEGLLA20N"));
    QVERIFY(pilots[0].flightRules == FlightRules::instrument);

    QCOMPARE(pilots[1].callsign, QString("DEABC"));
    QVERIFY(pilots[1].position == (GeoPosition{-33.9, 151.2}));
    // Headings wrap into a full circle: 725 minus two turns of 360 gives 5.
    QCOMPARE(pilots[1].headingDegrees, 5);
    QVERIFY(!pilots[1].hasFlightPlan);
    QVERIFY(pilots[1].departure.isEmpty() && pilots[1].aircraft.isEmpty());
    QVERIFY(pilots[1].flightRules == FlightRules::unknown);

    QVERIFY(!pilots[2].position);
    QVERIFY(pilots[2].flightRules == FlightRules::visual);
    QVERIFY(!pilots[3].position);
    // A negative heading wraps too: -90 plus 360 gives 270.
    QCOMPARE(pilots[3].headingDegrees, 270);

    // Pilots without a plan are no airport's traffic: the empty code finds
    // only the plan filed with empty airports, once leaving and once arriving.
    QCOMPARE(feed.airportTraffic("EDDF").departures, 1);
    QCOMPARE(feed.airportTraffic("").flights.size(), 2);
}

// Every row must throw. The document must be an object, and each list must be an array of objects
// whose listed members have the expected type. The facility must be a whole number within range,
// logon_time must be text, and text_atis must be a list of lines.
void VatsimFeedTest::refusesWrongTypes_data() {
    QTest::addColumn<QString>("feed");

    QTest::newRow("an array") << "[]";
    QTest::newRow("a text") << R"("offline")";
    QTest::newRow("pilots an object") << R"({"pilots": {}})";
    QTest::newRow("controllers a number") << R"({"controllers": 3})";
    QTest::newRow("atis a text") << R"({"atis": "EDDF_ATIS"})";
    QTest::newRow("controller a text") << R"({"controllers": ["EDDF_TWR"]})";
    QTest::newRow("callsign a number") << R"({"controllers": [{"callsign": 4711}]})";
    QTest::newRow("facility a text") << R"({"controllers": [{"callsign": "EDDF_TWR", "facility": "4"}]})";
    QTest::newRow("facility a fraction") << R"({"controllers": [{"callsign": "EDDF_TWR", "facility": 4.5}]})";
    QTest::newRow("facility beyond range") << R"({"controllers": [{"facility": 99999999999999}]})";
    QTest::newRow("logon time a number") << R"({"controllers": [{"logon_time": 1797422400}]})";
    QTest::newRow("latitude a text") << R"({"atis": [{"latitude": "50.03"}]})";
    QTest::newRow("atis lines a text") << R"({"atis": [{"text_atis": "INFORMATION K"}]})";
    QTest::newRow("pilot a number") << R"({"pilots": [1]})";
    QTest::newRow("altitude a text") << R"({"pilots": [{"altitude": "FL360"}]})";
    QTest::newRow("flight plan a text") << R"({"pilots": [{"flight_plan": "EDDF-KJFK"}]})";
    QTest::newRow("departure a number") << R"({"pilots": [{"flight_plan": {"departure": 1}}]})";
}

void VatsimFeedTest::refusesWrongTypes() {
    QFETCH(QString, feed);
    const Json document = json::parse(feed);
    QVERIFY_THROWS_EXCEPTION(AppError, VatsimFeed::fromJson(document));
}

// The snapshot answers from its indexes; a plain scan of the document by the
// written rules must give the same stations and flights.
void VatsimFeedTest::indexedQueriesAgreeWithAScan() {
    // The generated airport codes are joined by the prefixes ED and K, by the empty code (which
    // the scan's startsWith rule matches to every station), and by ZZZZ.
    const Json document = generatedfeed::feed();
    const VatsimFeed feed = VatsimFeed::fromJson(document);
    QStringList codes = generatedfeed::airports;
    codes << "ED"
          << "K"
          << ""
          << "ZZZZ";
    for (const QString& code : codes) {
        QStringList scanned;
        // The reference result is every controller and ATIS callsign that starts with the code,
        // found by plain startsWith.
        for (const char* list : {"controllers", "atis"})
            for (const Json& entry : document.at(list)) {
                const QString callsign = json::toQString(entry.at("callsign").get<std::string>());
                if (callsign.startsWith(code))
                    scanned.append(callsign);
            }
        const QList<VatsimController> controllers = feed.airportControllers(code);
        QStringList found;
        for (const VatsimController& controller : controllers)
            found.append(controller.callsign);
        // The index must return stations with the facility never rising from one station to the
        // next. Stations with equal facilities may come in any order, which is why both lists are
        // sorted before they are compared.
        QVERIFY2(std::is_sorted(controllers.begin(), controllers.end(),
                                [](const VatsimController& a, const VatsimController& b) {
                                    return a.facility > b.facility;
                                }),
                 qPrintable(code));
        std::sort(scanned.begin(), scanned.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(found, scanned);

        int departures = 0;
        int arrivals = 0;
        QStringList order;
        // Pilots with a null plan are skipped. A plan that both leaves from and returns to the
        // code adds a DEP and then an ARR, all in feed order.
        for (const Json& pilot : document.at("pilots")) {
            const Json& plan = pilot.at("flight_plan");
            if (plan.is_null())
                continue;
            const QString callsign = json::toQString(pilot.at("callsign").get<std::string>());
            if (json::toQString(plan.at("departure").get<std::string>()) == code) {
                ++departures;
                order.append(callsign + " DEP");
            }
            if (json::toQString(plan.at("arrival").get<std::string>()) == code) {
                ++arrivals;
                order.append(callsign + " ARR");
            }
        }
        const AirportTraffic traffic = feed.airportTraffic(code);
        QCOMPARE(traffic.departures, departures);
        QCOMPARE(traffic.arrivals, arrivals);
        QStringList listed;
        for (const AirportFlight& flight : traffic.flights)
            listed.append(flight.callsign + ' ' + flight.directionLabel());
        // The flights are compared unsorted, so the index must keep feed order.
        QCOMPARE(listed, order);
    }
}

// Runs without a GUI. The moc include serves the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(VatsimFeedTest)
#include "tst_vatsim_feed.moc"
