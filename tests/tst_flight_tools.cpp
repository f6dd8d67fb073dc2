#include "core/constants.h"
#include "data/flight/performance_fill.h"
#include "navigation/navigator.h"
#include "providers/flight_provider.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/performance/performance_screen.h"
#include "screens/simbrief/simbrief_screen.h"
#include "screens/vatsim/vatsim_info_screen.h"
#include "screens/weather/weather_screen.h"
#include "vatsim_stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

CurrentFlight chicagoToHeathrow() {
    CurrentFlight flight;
    flight.departure = "KORD";
    flight.destination = "EGLL";
    flight.alternate = "EGKK";
    flight.callsign = "UAL930";
    flight.origin = CurrentFlight::Origin::plan;
    return flight;
}

QStringList labels(RowListModel* model) {
    QStringList texts;
    for (const FlightPickRow& row : static_cast<RecordListModel<FlightPickRow>*>(model)->rows())
        texts.append(row.label);
    return texts;
}

// The small feed with Chicago's tower, ground and approach added: US
// controllers sign on with the airport's three-letter code.
QByteArray feedWithChicago() {
    QJsonObject feed =
        QJsonDocument::fromJson(VatsimStandIn::fixture("network/vatsim_feed_small.json")).object();
    QJsonArray controllers = feed["controllers"].toArray();
    const QJsonObject model = controllers.first().toObject();
    for (const auto& [callsign, facility] : {std::pair{"ORD_TWR", 4}, {"ORD_1_GND", 3}, {"C90_APP", 5}}) {
        QJsonObject controller = model;
        controller["callsign"] = callsign;
        controller["facility"] = facility;
        controllers.append(controller);
    }
    feed["controllers"] = controllers;
    return QJsonDocument(feed).toJson(QJsonDocument::Compact);
}

} // namespace

class FlightToolsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The menu's strip shows the flight with each airport's category, fetched
    // once per ten minutes; a tap opens that airport's weather, whose quick
    // picks start with the flight's airports.
    void menuStripAndWeatherPicks() {
        ScreenHarness h;
        VatsimStandIn net{h};
        net.answer(VatsimStandIn::metarPath, "KORD 171451Z 27010KT 10SM FEW250 05/M03 A3012\n");
        auto* menu = new MainMenuScreen(h.state());
        h.show(menu);
        QVERIFY(!menu->hasFlight());
        QVERIFY(!h.item("flightStrip"));
        QCOMPARE(net.requests(VatsimStandIn::metarPath), 0);

        h.services().flight->setFlight(chicagoToHeathrow());
        h.settle(50);
        QVERIFY(h.item("flightStrip"));
        QCOMPARE(h.text("flightCallsign"), QString("UAL930"));
        QCOMPARE(labels(menu->flightAirports()), QStringList({"DEP KORD", "DEST EGLL", "ALTN EGKK"}));
        QTRY_COMPARE(menu->flightAirports()->rows()[1].categoryText, QString("VFR"));
        QCOMPARE(menu->flightAirports()->rows()[1].categoryRole, WeatherScreen::categoryRoleOf("VFR"));
        QCOMPARE(net.requests(VatsimStandIn::metarPath), 3);

        QVERIFY(h.click("flightStrip_DEST"));
        auto* weather = qobject_cast<WeatherScreen*>(h.state().navigator().top());
        QVERIFY(weather);
        QTRY_VERIFY(!weather->isLoading());
        h.settle(AppConstants::menuFadeMs + 100);
        QCOMPARE(net.lastQuery(VatsimStandIn::metarPath), QString("id=EGLL"));
        QCOMPARE(labels(weather->flightPicks()), QStringList({"DEP KORD", "DEST EGLL", "ALTN EGKK"}));
        QVERIFY(h.click("flightPick_ALTN"));
        QTRY_VERIFY(!weather->isLoading());
        QCOMPARE(weather->icao(), QString("EGKK"));
        QCOMPARE(net.lastQuery(VatsimStandIn::metarPath), QString("id=EGKK"));
        const int afterWeather = net.requests(VatsimStandIn::metarPath);

        // Back on the menu within ten minutes: nothing fetched again; later, all three.
        h.state().navigator().pop();
        h.settle(AppConstants::menuFadeMs + 100);
        QCOMPARE(net.requests(VatsimStandIn::metarPath), afterWeather);
        h.clock().advance(11 * 60 * 1000);
        QVERIFY(h.click("flightStrip_DEP"));
        QTRY_COMPARE(net.requests(VatsimStandIn::metarPath), afterWeather + 1);
        h.settle(AppConstants::menuFadeMs + 100);
        h.state().navigator().pop();
        QTRY_COMPARE(net.requests(VatsimStandIn::metarPath), afterWeather + 4);

        // Cleared: the strip goes, the picks too.
        h.services().flight->clear();
        h.settle(50);
        QVERIFY(!h.item("flightStrip"));
        QVERIFY(menu->flightAirports()->rows().isEmpty());
    }

    // The ATC screen opens on the flight's route, its airport picks search at
    // once, and Chicago's controllers are found by ORD as well as KORD.
    void atcOpensOnTheFlightAndFindsUsControllers() {
        ScreenHarness h;
        VatsimStandIn net{h};
        net.answer(VatsimStandIn::feedPath, feedWithChicago());
        net.answer(VatsimStandIn::metarPath, "KORD 171451Z 27010KT 10SM FEW250 05/M03 A3012\n");
        h.services().flight->setFlight(chicagoToHeathrow());
        auto* atc = new VatsimInfoScreen(h.state());
        h.show(new MainMenuScreen(h.state()), atc);
        QCOMPARE(atc->departureCode(), QString("KORD"));
        QCOMPARE(atc->arrivalCode(), QString("EGLL"));

        QVERIFY(h.click("atcFlightPick_DEP"));
        QCOMPARE(atc->airportCode(), QString("KORD"));
        QTRY_VERIFY(!atc->airportLoading());
        QStringList callsigns;
        for (const ControllerRow& row : atc->controllers()->rows())
            callsigns.append(row.callsign);
        callsigns.sort();
        QCOMPARE(callsigns, QStringList({"ORD_1_GND", "ORD_TWR"}));
    }

    // The performance screen opens on the departure and its planned runway and
    // fills what the plan and the METAR give, each with its source; the
    // pilot's edits survive a new runway, FILL applies everything again.
    void performanceFillsFromPlanRunwayAndMetar() {
        ScreenHarness h;
        VatsimStandIn net{h};
        net.answer(VatsimStandIn::metarPath, "EDDF 171350Z 25010G20KT 9999 FEW030 08/02 Q1021 NOSIG\n");
        CurrentFlight flight = chicagoToHeathrow();
        flight.departure = "EDDF";
        flight.departureRunway = "25C";
        flight.takeoffWeight = 150000;
        flight.weightUnit = WeightUnit::pounds;
        flight.aircraftType = "A320";
        h.services().flight->setFlight(flight);
        auto* screen = new PerformanceScreen(h.state());
        h.show(new MainMenuScreen(h.state()), screen);
        RunwayPicker* picker = screen->runwayPicker();
        QCOMPARE(picker->airportCode(), QString("EDDF"));
        QTRY_COMPARE(picker->pickedRunway(), QString("25C"));
        QVERIFY(picker->statusText().isEmpty());

        QCOMPARE(screen->weightText(), QString::number(qRound(150000 * CurrentFlight::kilogramsPerPound())));
        QCOMPARE(screen->weightSource(), QString("PLAN"));
        QCOMPARE(screen->qnhText(), QString("1021"));
        QCOMPARE(screen->qnhSource(), QString("METAR EDDF 1350Z"));
        QCOMPARE(screen->temperatureText(), QString("8"));
        QCOMPARE(screen->runwaySource(), QString("RWY 25C"));
        QCOMPARE(screen->windSource(), QString("METAR EDDF 1350Z"));
        QVERIFY(screen->headwind());
        QVERIFY(screen->windNote().contains("GUST"));
        QCOMPARE(PerformanceProfiles::all()[screen->selectedAircraft()].id, profileIdForAircraftType("A320"));
        h.settle(50);
        QCOMPARE(h.text("qnhFieldSource"), QString("METAR EDDF 1350Z"));

        // The pilot's QNH stays when another runway is picked; the wind turns.
        screen->setQnhText("1000");
        QVERIFY(screen->qnhSource().isEmpty());
        picker->pick("07C");
        QCOMPARE(screen->runwaySource(), QString("RWY 07C"));
        QCOMPARE(screen->qnhText(), QString("1000"));
        QVERIFY(!screen->headwind());
        screen->fill();
        QCOMPARE(screen->qnhText(), QString("1021"));
        QCOMPARE(screen->qnhSource(), QString("METAR EDDF 1350Z"));

        // An airport the file does not know fills nothing and says so.
        picker->setAirportCode("zzzz");
        screen->loadAirport();
        QTRY_VERIFY(!picker->loading());
        QCOMPARE(picker->statusText(), QString("ZZZZ NOT FOUND"));
        QVERIFY(picker->runways()->rows().isEmpty());
    }

    // A pilot without SimBrief types DEP and DEST; codes that are not ICAO
    // codes are refused; the flight can be cleared.
    void typedFlightWithoutSimbrief() {
        ScreenHarness h;
        auto* simbrief = new SimbriefScreen(h.state());
        h.show(new MainMenuScreen(h.state()), simbrief);
        QTRY_COMPARE(simbrief->body(), QString("entry"));
        simbrief->setProperty("typedDeparture", "eddf");
        simbrief->setProperty("typedDestination", "EGL");
        QVERIFY(h.click("setFlightButton"));
        QCOMPARE(simbrief->typedFlightError(), QString("ENTER VALID ICAO CODES FOR BOTH AIRPORTS"));
        QVERIFY(!h.services().flight->hasFlight());

        simbrief->setProperty("typedDestination", " egll");
        QVERIFY(h.click("setFlightButton"));
        QVERIFY(simbrief->typedFlightError().isEmpty());
        QCOMPARE(h.services().flight->departure(), QString("EDDF"));
        QCOMPARE(h.services().flight->destination(), QString("EGLL"));
        QCOMPARE(simbrief->flightText(), QString("EDDF → EGLL"));
        h.settle(50);
        QCOMPARE(h.text("currentFlight"), QString("CURRENT FLIGHT  EDDF → EGLL"));

        QVERIFY(h.click("clearFlightButton"));
        QVERIFY(!h.services().flight->hasFlight());
        QVERIFY(simbrief->flightText().isEmpty());
    }
};

QTEST_MAIN(FlightToolsTest)
#include "tst_flight_tools.moc"
