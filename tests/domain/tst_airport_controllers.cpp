/*
 * Tests how VatsimFeed assigns controller and ATIS callsigns to an airport, using a fixed feed
 * built from JSON instead of the live network. The feed mixes real-looking positions for Chicago
 * and New York with decoys that share letters with ORD, such as ORDX_TWR, LORD_TWR and C90_APP.
 * Each test asks for one airport, a route or an ATIS, with and without extra airport codes, and
 * compares the callsigns after sorting. Ordering is checked separately, by facility.
 */
#include "core/json.h"
#include "data/network/vatsim_feed.h"

#include <QTest>

namespace {

// Controllers and ATIS around Chicago and New York as US controllers sign on.
VatsimFeed chicagoFeed() {
    // Facilities are written as text and turned into numbers with std::stoi when each entry is
    // built. The CTR and APP rows never match ORD or JFK, so they show that only prefixes count.
    const char* controllers[][2] = {
        {"ORD_TWR", "4"}, {"ORD_GND", "3"},  {"ORD_1_GND", "3"}, {"KORD_DEL", "2"},
        {"C90_APP", "5"}, {"ORDX_TWR", "4"}, {"CHI_CTR", "6"},   {"JFK_GND", "3"},
        {"N90_APP", "5"}, {"ZAU_CTR", "6"},  {"KORDX_TWR", "4"}, {"LORD_TWR", "4"},
    };
    Json feed = Json::object();
    feed["controllers"] = Json::array();
    for (const auto& [callsign, facility] : controllers)
        feed["controllers"].push_back({{"callsign", callsign},
                                       {"frequency", "118.100"},
                                       {"name", "Controller"},
                                       {"facility", std::stoi(facility)}});
    // KORD_ATIS carries the ICAO code, while JFK_ATIS carries only the three-letter code, so it is
    // found only when JFK is passed as an extra code.
    feed["atis"] =
        Json::array({Json{{"callsign", "KORD_ATIS"}, {"frequency", "135.400"}, {"text_atis", {"INFO A"}}},
                     Json{{"callsign", "JFK_ATIS"}, {"frequency", "128.725"}, {"text_atis", {"INFO B"}}}});
    return VatsimFeed::fromJson(feed);
}

// Sorting makes the comparisons independent of the order the feed returns, which the facility loop
// checks instead.
QStringList callsigns(const QList<VatsimController>& controllers) {
    QStringList found;
    for (const VatsimController& controller : controllers)
        found.append(controller.callsign);
    found.sort();
    return found;
}

} // namespace

class AirportControllersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void callsignMatchesTheAirportByAnyOfItsCodes_data() {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<bool>("withOtherCodes");
        QTest::addColumn<bool>("matches");
        // These rows show that an extra code must be the whole segment before the first
        // underscore: ORD and ORD_1_GND match, ORDX_TWR and LORD_TWR do not, and an empty segment
        // never matches.
        QTest::newRow("ICAO") << "KORD_DEL" << false << true;
        QTest::newRow("three letters, no other codes") << "ORD_TWR" << false << false;
        QTest::newRow("three letters") << "ORD_TWR" << true << true;
        QTest::newRow("three letters, split position") << "ORD_1_GND" << true << true;
        QTest::newRow("three letters alone") << "ORD" << true << true;
        QTest::newRow("longer prefix") << "ORDX_TWR" << true << false;
        QTest::newRow("approach by its own name") << "C90_APP" << true << false;
        QTest::newRow("code inside") << "LORD_TWR" << true << false;
        QTest::newRow("empty prefix") << "_TWR" << true << false;
    }
    void callsignMatchesTheAirportByAnyOfItsCodes() {
        QFETCH(QString, callsign);
        QFETCH(bool, withOtherCodes);
        QFETCH(bool, matches);
        // Each row uses either no extra codes or only ORD, always against the ICAO code KORD.
        const QStringList other = withOtherCodes ? QStringList{"ORD"} : QStringList{};
        QCOMPARE(VatsimFeed::matchesAirport(callsign, "KORD", other), matches);
    }

    void airportListsControllersOfEveryCode_data() {
        QTest::addColumn<QStringList>("otherCodes");
        QTest::addColumn<QStringList>("expected");
        // The ICAO code alone: what the airport tab listed before.
        QTest::newRow("ICAO only") << QStringList{} << QStringList{"KORDX_TWR", "KORD_ATIS", "KORD_DEL"};
        QTest::newRow("with IATA and local code")
            << QStringList{"ORD"}
            << QStringList{"KORDX_TWR", "KORD_ATIS", "KORD_DEL", "ORD_1_GND", "ORD_GND", "ORD_TWR"};
        // Passing ORD twice gives the same six callsigns as passing it once, so results are not
        // duplicated.
        QTest::newRow("same code twice")
            << QStringList{"ORD", "ORD"}
            << QStringList{"KORDX_TWR", "KORD_ATIS", "KORD_DEL", "ORD_1_GND", "ORD_GND", "ORD_TWR"};
        // An empty extra code adds nothing, and the result equals the ICAO-only row.
        QTest::newRow("empty code ignored")
            << QStringList{""} << QStringList{"KORDX_TWR", "KORD_ATIS", "KORD_DEL"};
    }
    void airportListsControllersOfEveryCode() {
        QFETCH(QStringList, otherCodes);
        QFETCH(QStringList, expected);
        const VatsimFeed feed = chicagoFeed();
        const QList<VatsimController> found = feed.airportControllers("KORD", otherCodes);
        QCOMPARE(callsigns(found), expected);
        // Still ordered by facility, ATIS last.
        for (qsizetype i = 1; i < found.size(); ++i)
            QVERIFY(found[i - 1].facility >= found[i].facility);
    }

    void atisIsFoundByTheOtherCodes() {
        const VatsimFeed feed = chicagoFeed();
        // With no extra codes, KJFK finds no ATIS, because the only New York ATIS is named
        // JFK_ATIS.
        QVERIFY(!feed.atis("KJFK"));
        QCOMPARE(feed.atis("KJFK", {"JFK"})->callsign, QString("JFK_ATIS"));
        QCOMPARE(feed.atis("KORD", {"ORD"})->callsign, QString("KORD_ATIS"));
    }

    void routeTakesEachEndsControllersByTheirCodes() {
        const VatsimFeed feed = chicagoFeed();
        // The departure end uses ORD and the arrival end uses JFK. Unlike airportControllers for
        // KORD, the departure list leaves out KORDX_TWR.
        const RouteControllers route = feed.routeControllers("KORD", "KJFK", {"ORD"}, {"JFK"});
        QCOMPARE(callsigns(route.departure),
                 (QStringList{"KORD_ATIS", "KORD_DEL", "ORD_1_GND", "ORD_GND", "ORD_TWR"}));
        QCOMPARE(callsigns(route.arrival), (QStringList{"JFK_ATIS", "JFK_GND"}));
        // Without extra codes, only KORD-prefixed positions appear at departure, and the arrival
        // list is empty.
        const RouteControllers before = feed.routeControllers("KORD", "KJFK");
        QCOMPARE(callsigns(before.departure), (QStringList{"KORD_ATIS", "KORD_DEL"}));
        QCOMPARE(callsigns(before.arrival), QStringList());
    }
};

QTEST_GUILESS_MAIN(AirportControllersTest)
#include "tst_airport_controllers.moc"
