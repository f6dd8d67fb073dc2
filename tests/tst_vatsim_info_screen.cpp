#include "core/json.h"
#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/vatsim/vatsim_info_screen.h"
#include "theme/palette.h"
#include "vatsim_stand_in.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray frankfurtMetar = "EDDF 161150Z 24015KT 9999 FEW035 06/01 Q1018 NOSIG";

// harness is declared before net, so it is constructed first and net can take a reference to it.
// screen is a QPointer, so a test can tell whether the screen object still exists after navigation
// closes it.
struct AtcFixture {
    ScreenHarness harness;
    VatsimStandIn net{harness};
    QPointer<VatsimInfoScreen> screen;

    AtcFixture() = default;
    // Options lets a test choose the window size; the scrolling tests use it to make lists longer
    // than the view.
    explicit AtcFixture(ScreenHarness::Options options) : harness(options) {}

    // delayMs holds back both answers; answersForAClosedScreenAreDropped uses 300 ms so the screen
    // can be closed while they are pending.
    void serveSmallFeed(int delayMs = 0) {
        net.answer(VatsimStandIn::feedPath, VatsimStandIn::fixture("network/vatsim_feed_small.json"),
                   delayMs);
        net.answer(VatsimStandIn::metarPath, frankfurtMetar, delayMs);
    }

    // The screen is shown on top of the main menu, so navigator().pop() in a test can close it.
    void open() {
        screen = new VatsimInfoScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
    }

    // Sets the typed code, presses the button and waits until airportLoading turns false; the 50
    // ms settle lets the view rebuild before items are looked up. A failing QVERIFY here returns
    // only from this helper, not from the calling test.
    void searchAirport(const QString& typed) {
        screen->setAirportCode(typed);
        QVERIFY(harness.click("searchButton"));
        QTRY_VERIFY(!screen->airportLoading());
        harness.settle(50);
    }

    // The search is scoped to the named parent item, so a child such as "frequency" is taken from
    // that one row and not from any other delegate with the same name.
    QQuickItem* within(const QString& parent, const QString& objectName) const {
        return findVisible(harness.item(parent), objectName);
    }
};

// The cast is unchecked, so the model must really be a RecordListModel of ControllerRow. Each row
// is flattened to "callsign facility role", e.g. "EDDF_TWR TWR amber", so a whole list and its
// order fit in one QCOMPARE.
QStringList callsigns(const RowListModel* model) {
    const auto* rows = static_cast<const RecordListModel<ControllerRow>*>(model);
    QStringList list;
    for (const ControllerRow& row : rows->rows())
        list.append(row.callsign + " " + row.facility + " " + row.facilityRole);
    return list;
}

// A feed with `count` controllers at EDDF, one per frequency; `changed` gets
// another frequency.
QByteArray busyFeed(int count, int changed = -1) {
    // With count 40 and changed 25, the callsigns run from EDDF_100_TWR to EDDF_139_TWR with
    // frequencies 118.100 to 118.139. Only EDDF_125_TWR gets 121.500 instead of 118.125.
    Json controllers = Json::array();
    for (int i = 0; i < count; ++i)
        controllers.push_back({{"callsign", "EDDF_" + std::to_string(100 + i) + "_TWR"},
                               {"frequency", i == changed ? "121.500" : "118." + std::to_string(100 + i)},
                               {"name", "Controller " + std::to_string(i)},
                               {"facility", 4}});
    // Pilots and ATIS stay empty, so two feeds built with different `changed` values differ in one
    // controller's frequency and nothing else.
    const Json feed = {{"pilots", Json::array()}, {"controllers", controllers}, {"atis", Json::array()}};
    return QByteArray::fromStdString(feed.dump());
}

} // namespace

// QTest runs each private slot as one test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TstVatsimInfoScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Padded, lower-case input is trimmed and upper-cased, as the id=EDDF query shows. Controllers
    // keep the expected order, each row carries its facility role colour, and the title counts the
    // rows.
    void airportShowsControllersTrafficMetarAndAtis() {
        AtcFixture f;
        f.serveSmallFeed();
        f.open();
        f.searchAirport(" eddf ");
        QCOMPARE(f.net.lastQuery(VatsimStandIn::metarPath), QString("id=EDDF"));
        QCOMPARE(callsigns(f.screen->controllers()),
                 QStringList({"EDDF_N_APP APP cyan", "EDDF_TWR TWR amber", "EDDF_DEL DEL secondaryText",
                              "EDDF_ATIS ATIS secondaryText"}));
        QCOMPARE(f.harness.text("controllersTitle"), QString("ACTIVE ATC (4)"));
        QQuickItem* towerBadge = f.within("controller_EDDF_TWR", "facilityBadge");
        QVERIFY(towerBadge);
        // The badge border is compared with the day palette's amber, the same role the TWR row
        // names.
        QCOMPARE(towerBadge->property("border").value<QObject*>()->property("color").value<QColor>(),
                 paletteColor(PaletteRole::Amber, false));
        QCOMPARE(f.within("controller_EDDF_TWR", "frequency")->property("text").toString(),
                 QString("119.905"));

        // The chips count departures and arrivals; each traffic row shows its level and speed
        // through levelAndSpeedOf.
        QCOMPARE(f.harness.text("departuresChipCount"), QString("2"));
        QCOMPARE(f.harness.text("arrivalsChipCount"), QString("3"));
        QCOMPARE(f.within("pilot_DLH400", "levelAndSpeed")->property("text").toString(),
                 QString("FL003  0kt"));
        QCOMPARE(f.within("pilot_BAW903", "levelAndSpeed")->property("text").toString(),
                 QString("FL240  431kt"));
        QCOMPARE(f.harness.text("airportMetar"), QString(frankfurtMetar));
        QVERIFY(f.harness.item("airportAtisBox"));
        QCOMPARE(f.harness.text("airportAtisText"),
                 QString("FRANKFURT INFORMATION K RUNWAY 25C AND 25L IN USE QNH 1015"));
        QCOMPARE(f.harness.text("statsText"), QString("5P 10C"));
    }

    // Altitude is shown as a flight level of whole hundreds of feet, padded to three digits: 35000
    // gives FL350. Speed is shown as given, with "kt" appended.
    void levelAndSpeed_data() {
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cruise") << 35000.0 << 450.0 << "FL350  450kt";
        // 4990 / 100 = 49.9, and the fraction is dropped rather than rounded, giving FL049.
        QTest::newRow("remainder dropped") << 4990.0 << 210.0 << "FL049  210kt";
        QTest::newRow("ground") << 0.0 << 0.0 << "FL000  0kt";
        // A fractional speed keeps its decimals (431.5kt) while the level still truncates 240.125
        // to FL240.
        QTest::newRow("fractions") << 24012.5 << 431.5 << "FL240  431.5kt";
        // A negative altitude is held at FL000 and not shown with a minus sign.
        QTest::newRow("below the ground") << -120.0 << 3.0 << "FL000  3kt";
        // There is no upper limit on digits: 1e9 gives FL10000000, and a whole-number speed prints
        // without a decimal point.
        QTest::newRow("large whole number") << 1e9 << 123456789.0 << "FL10000000  123456789kt";
    }
    // levelAndSpeedOf is static, so it is checked without building a screen.
    void levelAndSpeed() {
        QFETCH(double, altitude);
        QFETCH(double, speed);
        QFETCH(QString, shown);
        QCOMPARE(VatsimInfoScreen::levelAndSpeedOf(altitude, speed), shown);
    }

    // The settle and clearRequests discard whatever opening the screen requested; the empty
    // request list at the end then proves neither refused search reached the network.
    void invalidCodesAreRefused() {
        AtcFixture f;
        f.serveSmallFeed();
        f.open();
        f.harness.settle(100);
        f.net.server.clearRequests();
        f.screen->setAirportCode("EDD");
        QVERIFY(f.harness.click("searchButton"));
        QCOMPARE(f.harness.text("airportError"), QString("ENTER VALID 4-LETTER ICAO CODE"));
        // Only the departure code is set, so the route search is refused because the arrival code
        // is missing.
        QVERIFY(f.harness.click("tab_ROUTE"));
        f.screen->setDepartureCode("EDDF");
        QVERIFY(f.harness.click("goButton"));
        QCOMPARE(f.harness.text("routeError"), QString("ENTER VALID ICAO CODES FOR BOTH AIRPORTS"));
        f.harness.settle(100);
        QVERIFY(f.net.server.requests().isEmpty());
    }

    // Each tab keeps its results while the other is used.
    void tabsKeepTheirContent() {
        AtcFixture f;
        f.serveSmallFeed();
        f.open();
        f.searchAirport("EDDF");
        // On the route tab the airport list leaves the view while the screen keeps its data.
        QVERIFY(f.harness.click("tab_ROUTE"));
        QVERIFY(f.harness.item("routePrompt"));
        QVERIFY(!f.harness.item("controllerList"));
        // Lower-case and padded route codes are normalised the same way as the airport code.
        f.screen->setDepartureCode("eddf");
        f.screen->setArrivalCode(" egll");
        QVERIFY(f.harness.click("goButton"));
        QTRY_VERIFY(!f.screen->routeLoading());
        f.harness.settle(50);
        QCOMPARE(callsigns(f.screen->departureControllers()),
                 QStringList({"EDDF_N_APP APP cyan", "EDDF_TWR TWR amber", "EDDF_DEL DEL secondaryText",
                              "EDDF_ATIS ATIS secondaryText"}));
        QCOMPARE(callsigns(f.screen->enrouteControllers()),
                 QStringList({"EDGG_CTR CTR signalMagenta", "EGTT_CTR CTR signalMagenta",
                              "EDMM_FSS FSS signalMagenta"}));
        QCOMPARE(f.screen->arrivalControllers()->count(), 3);
        // 4 departure, 3 en-route and 3 arrival controllers make the 10 in the total.
        QCOMPARE(f.harness.text("routeTotal"), QString("10 ATC"));
        QCOMPARE(f.within("departureSection", "sectionTitle")->property("text").toString(),
                 QString("DEPARTURE — EDDF (4)"));
        QCOMPARE(f.within("arrivalSection", "sectionTitle")->property("text").toString(),
                 QString("ARRIVAL — EGLL (3)"));

        // Returning to the airport tab shows the earlier results without a new search.
        QVERIFY(f.harness.click("tab_AIRPORT"));
        QCOMPARE(f.harness.text("controllersTitle"), QString("ACTIVE ATC (4)"));
        QVERIFY(f.harness.item("controller_EDDF_TWR"));
        QVERIFY(f.harness.click("tab_ROUTE"));
        QVERIFY(f.harness.item("routeResults"));
    }

    // Searching the airport on show again changes only the rows that
    // changed: the list stays where the pilot scrolled it.
    void refreshKeepsTheListWhereItWas() {
        // A 600×700 window makes the 40 rows overflow the list, so it can scroll.
        AtcFixture f(ScreenHarness::Options{.size = QSize(600, 700)});
        f.net.answer(VatsimStandIn::feedPath, busyFeed(40));
        f.open();
        f.searchAirport("EDDF");
        auto* list = f.harness.item("controllerList");
        QVERIFY(list);
        // end is the largest contentY; it must exceed 800 so that setting 800 is not clamped.
        const qreal end = list->property("contentHeight").toReal() - list->height();
        QVERIFY(end > 800);
        list->setProperty("contentY", 800.0);
        f.harness.settle(50);
        // contentY is read back after settling, so the comparison uses the position the view
        // actually kept.
        const qreal scrolled = list->property("contentY").toReal();

        // The spies are attached before the refresh. A reset or a removal would rebuild the
        // delegates and move the view; only dataChanged keeps the position.
        QSignalSpy resets(f.screen->controllers(), &QAbstractItemModel::modelReset);
        QSignalSpy removals(f.screen->controllers(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(f.screen->controllers(), &QAbstractItemModel::dataChanged);
        f.net.answer(VatsimStandIn::feedPath, busyFeed(40, 25));
        // The clock moves 31 s ahead; the test expects the next search to fetch the feed again
        // (fetched + 1) instead of reusing the held one.
        f.harness.clock().advance(31 * 1000);
        const int fetched = f.net.requests(VatsimStandIn::feedPath);
        f.searchAirport("EDDF");
        QCOMPARE(f.net.requests(VatsimStandIn::feedPath), fetched + 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removals.count(), 0);
        // A single dataChanged covers the one controller whose frequency changed.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(list->property("contentY").toReal(), scrolled);
        // EDDF_125_TWR is index 25, the row given the new frequency.
        QQuickItem* changedRow = f.harness.item("controller_EDDF_125_TWR");
        QVERIFY(changedRow);
        QCOMPARE(findVisible(changedRow, "frequency")->property("text").toString(), QString("121.500"));
    }

    // All 30 pilots both depart from and arrive at EDDF, so each chip counts 30, while the pilots
    // model holds only shownFlights rows.
    void onlyTheFirstTwentyFlightsAreListed() {
        AtcFixture f;
        Json pilots = Json::array();
        for (int i = 0; i < 30; ++i)
            pilots.push_back(
                {{"callsign", "AVL" + std::to_string(i)},
                 {"altitude", 1000 * i},
                 {"groundspeed", 200},
                 {"flight_plan", {{"departure", "EDDF"}, {"arrival", "EDDF"}, {"aircraft_short", "A20N"}}}});
        const Json feed = {{"pilots", pilots}, {"controllers", Json::array()}, {"atis", Json::array()}};
        f.net.answer(VatsimStandIn::feedPath, QByteArray::fromStdString(feed.dump()));
        f.open();
        f.searchAirport("EDDF");
        QCOMPARE(f.harness.text("departuresChipCount"), QString("30"));
        QCOMPARE(f.harness.text("arrivalsChipCount"), QString("30"));
        QCOMPARE(f.screen->pilots()->count(), VatsimInfoScreen::shownFlights);
        // An empty controllers array is a fact, so the title says UNCONTROLLED and noControllers
        // shows; withoutTheFeed checks that a missing feed says neither.
        QCOMPARE(f.harness.text("controllersTitle"), QString("ATC — UNCONTROLLED"));
        QVERIFY(f.harness.item("noControllers"));
    }

    // With no feed nothing is said of the airport's controllers or traffic
    // (it would be a guess), but its METAR shows.
    void withoutTheFeed() {
        AtcFixture f;
        // Only the METAR path is answered; the screen reports the unanswered feed as a server
        // error.
        f.net.answer(VatsimStandIn::metarPath, frankfurtMetar);
        f.open();
        f.searchAirport("EDDF");
        QVERIFY(!f.harness.item("controllersTitle"));
        QVERIFY(!f.harness.item("noControllers"));
        QVERIFY(!f.harness.item("departuresChipCount"));
        QCOMPARE(f.screen->airportFailureReason(), QString("NETWORK: SERVER ERROR"));
        QCOMPARE(f.harness.text("airportMetar"), QString(frankfurtMetar));
        QVERIFY(!f.harness.item("airportAtisBox"));
        QVERIFY(!f.harness.item("statsChip"));
    }

    void answersForAClosedScreenAreDropped() {
        AtcFixture f;
        // Answers arrive 300 ms late; the search is started directly, and the spies are attached
        // before the screen is closed.
        f.serveSmallFeed(300);
        f.open();
        f.screen->setAirportCode("EDDF");
        f.screen->searchAirport();
        QSignalSpy results(f.screen.data(), &VatsimInfoScreen::airportResultsChanged);
        QSignalSpy state(f.screen.data(), &VatsimInfoScreen::airportStateChanged);
        f.harness.state().navigator().pop();
        f.harness.settle(600);
        // The QPointer is still set, so the screen object exists, yet no signal fired and it still
        // reads empty and loading: the late answers were never applied.
        QVERIFY(f.screen);
        QVERIFY(results.isEmpty());
        QVERIFY(state.isEmpty());
        QVERIFY(f.screen->airportEmpty());
        QVERIFY(f.screen->airportLoading());
    }

    // The keyboard reaches the field, the button and the tabs.
    void keyboardReachesFieldButtonAndTabs() {
        // No answers are registered; only focus movement is checked.
        AtcFixture f;
        f.open();
        // QTRY is needed because the field gets focus only after the screen is shown.
        QTRY_COMPARE(f.harness.window()->activeFocusItem(), f.harness.item("airportFieldInput"));
        QTest::keyClick(f.harness.window(), Qt::Key_Tab);
        QCOMPARE(f.harness.window()->activeFocusItem(), f.harness.item("searchButton"));
        // Space activates the focused tab; selectedTab 1 is ROUTE.
        f.harness.item("tab_ROUTE")->forceActiveFocus();
        QTest::keyClick(f.harness.window(), Qt::Key_Space);
        QCOMPARE(f.screen->selectedTab(), 1);
        // Backtab from ROUTE lands on AIRPORT, so both tabs are in the focus chain.
        QTest::keyClick(f.harness.window(), Qt::Key_Backtab);
        QCOMPARE(f.harness.window()->activeFocusItem(), f.harness.item("tab_AIRPORT"));
    }

    // With the network out of reach and nothing held, nothing is said of the
    // airport's controllers or traffic, and the route finds no false "no
    // ATC": each says what failed, with RETRY. A held feed stays on show after
    // a failed refresh, its age amber once older than two minutes.
    void unreachableNetworkIsAFailureNotAFact() {
        AtcFixture f;
        // fail() makes the feed request fail outright rather than leaving it unanswered.
        f.net.fail(VatsimStandIn::feedPath);
        f.net.answer(VatsimStandIn::metarPath, frankfurtMetar);
        f.open();
        f.searchAirport("EDDF");
        // hasFeed is false because no feed was ever held, so no controller or traffic section may
        // appear.
        QVERIFY(!f.screen->hasFeed());
        QVERIFY(!f.harness.item("controllersTitle"));
        QVERIFY(!f.harness.item("noControllers"));
        QVERIFY(!f.harness.item("trafficBox"));
        QVERIFY(f.harness.item("airportFailure"));
        QCOMPARE(f.screen->airportFailureTitle(), QString("COULD NOT REACH THE VATSIM NETWORK"));
        QCOMPARE(f.screen->airportFailureReason(), QString("NETWORK: SERVER ERROR"));
        // The shown METAR is compared in trimmed form.
        QCOMPARE(f.harness.text("airportMetar"), QString(frankfurtMetar).trimmed());

        f.screen->selectTab(1);
        f.screen->setDepartureCode("EDDF");
        f.screen->setArrivalCode("EGLL");
        // The route search uses the same failing feed; its failure replaces the route prompt
        // instead of showing an empty result.
        f.screen->searchRoute();
        QTRY_VERIFY(!f.screen->routeLoading());
        f.harness.settle(50);
        QVERIFY(!f.screen->hasRoute());
        QVERIFY(f.harness.item("routeFailure"));
        QVERIFY(!f.harness.item("routePrompt"));

        // Answers are registered before RETRY is pressed, so the retry succeeds and clears the
        // failure.
        f.serveSmallFeed();
        f.screen->selectTab(0);
        QVERIFY(f.harness.click("retryButton"));
        QTRY_VERIFY(!f.screen->airportLoading());
        f.harness.settle(50);
        QVERIFY(f.screen->hasFeed());
        QVERIFY(!f.screen->hasAirportFailure());
        QCOMPARE(f.harness.text("feedAge"), QString("FEED UNDER 1 MIN OLD"));

        f.net.fail(VatsimStandIn::feedPath);
        // The feed fails again after a 3-minute advance, past the two-minute mark. The held feed
        // stays on show with the failure above it, and its age turns amber in the current palette.
        f.harness.clock().advance(3 * 60 * 1000);
        f.searchAirport("EDDF");
        QVERIFY(f.screen->hasFeed());
        QVERIFY(f.harness.item("controllersTitle"));
        QVERIFY(f.harness.item("airportFailure"));
        QCOMPARE(f.harness.text("feedAge"), QString("FEED 3 MIN OLD"));
        QCOMPARE(f.harness.item("feedAge")->property("color").value<QColor>(),
                 f.harness.state().palette().color(PaletteRole::Amber));
    }

    // PageDown and End scroll the airport's results from the keyboard.
    void keysScrollTheAirportResults() {
        // A 412×560 window makes the controller list scroll.
        ScreenHarness::Options small;
        small.size = QSize(412, 560);
        AtcFixture f(small);
        f.serveSmallFeed();
        f.open();
        f.searchAirport("EDDF");
        QQuickItem* list = f.harness.item("controllerList");
        QVERIFY(list);
        // Focus sits on the search button, which does not use PageDown or Home itself.
        f.harness.item("searchButton")->forceActiveFocus();
        const qreal start = list->property("contentY").toReal();
        QTest::keyClick(f.harness.window(), Qt::Key_PageDown);
        QVERIFY(list->property("contentY").toReal() > start);
        // Home brings the list back to its starting contentY.
        QTest::keyClick(f.harness.window(), Qt::Key_Home);
        QCOMPARE(list->property("contentY").toReal(), start);
    }
};

// QTEST_MAIN builds the application and runs every test slot; the .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstVatsimInfoScreen)
#include "tst_vatsim_info_screen.moc"
