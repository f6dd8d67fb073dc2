#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/weather/weather_screen.h"
#include "theme/palette.h"
#include "vatsim_stand_in.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The trailing newline lets the tests check that the shown METAR is the trimmed text.
const QByteArray frankfurtMetar =
    "EDDF 141150Z AUTO 24015G25KT 200V280 9999 -RA BKN012 OVC030 15/10 Q1013 NOSIG\n";

// The weather screen over the main menu, its data from the stand-in.
struct WeatherFixture {
    // harness is declared first, so it exists before net is constructed with a reference to it.
    ScreenHarness harness;
    VatsimStandIn net{harness};
    QPointer<WeatherScreen> screen;

    explicit WeatherFixture(ScreenHarness::Options options = {}) : harness(options) {}

    // All four paths are answered with the same delay, so one fetch gets every part.
    void serveFrankfurt(int delayMs = 0) {
        net.answer(VatsimStandIn::metarPath, frankfurtMetar, delayMs);
        net.answer(VatsimStandIn::tafPath, VatsimStandIn::fixture("weather/taf_text_times.json"), delayMs);
        net.answer(VatsimStandIn::sigmetPath, VatsimStandIn::fixture("weather/sigmet_text_times.json"),
                   delayMs);
        net.answer(VatsimStandIn::feedPath, VatsimStandIn::fixture("network/vatsim_feed_small.json"),
                   delayMs);
    }

    WeatherScreen* open() {
        screen = new WeatherScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
        return screen;
    }

    // Sets the field, presses FETCH, waits for isLoading to turn false and settles 50 ms so items
    // are rebuilt; a failing QVERIFY returns only from this helper.
    void fetch(const QString& typed) {
        screen->setIcao(typed);
        QVERIFY(harness.click("fetchButton"));
        QTRY_VERIFY(!screen->isLoading());
        harness.settle(50);
    }

    // A missing item yields an invalid QColor, so a comparison fails instead of dereferencing
    // null.
    QColor colourOf(const QString& objectName, const char* property) const {
        QQuickItem* item = harness.item(objectName);
        return item ? item->property(property).value<QColor>() : QColor();
    }
};

// The probability is added only when present, so a row reads "PROB30 30% secondaryText" or "BECMG
// amber".
QStringList badges(WeatherScreen& screen) {
    QStringList texts;
    for (const TafPeriodRow& row : screen.tafPeriods()->rows())
        texts.append(row.badge + (row.probability.isEmpty() ? "" : " " + row.probability) + " " +
                     row.badgeRole);
    return texts;
}

} // namespace

class TstWeatherScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One fetch asks the four services together and shows all they answer.
    void fetchShowsMetarAtisTafAndAdvisories() {
        WeatherFixture f;
        f.serveFrankfurt();
        f.open();
        f.fetch(" eddf");
        // METAR and TAF are queried per station; SIGMET and the feed are requested once each
        // without a station in the checked query.
        QCOMPARE(f.net.lastQuery(VatsimStandIn::metarPath), QString("id=EDDF"));
        QCOMPARE(f.net.lastQuery(VatsimStandIn::tafPath), QString("ids=EDDF&format=json"));
        QCOMPARE(f.net.requests(VatsimStandIn::sigmetPath), 1);
        QCOMPARE(f.net.requests(VatsimStandIn::feedPath), 1);

        // The report is shown trimmed of its trailing newline.
        QCOMPARE(f.harness.text("rawMetar"), QString(frankfurtMetar.trimmed()));
        QCOMPARE(f.harness.text("categoryText"), QString("EDDF  —  MVFR"));
        QCOMPARE(f.colourOf("categoryBanner", "accent"), paletteColor(PaletteRole::Cyan, false));
        // The wind row joins direction, speed with gust and the variable range.
        QCOMPARE(f.harness.text("decoded_WIND"), QString("240° / 15G25 KT VAR 200V280"));
        QCOMPARE(f.harness.text("decoded_WEATHER"), QString("-RA"));
        QCOMPARE(f.colourOf("decoded_WEATHER", "color"), paletteColor(PaletteRole::Amber, false));
        QCOMPARE(f.harness.text("decoded_CLOUDS"), QString("BKN012  OVC030"));
        QCOMPARE(f.harness.text("decoded_TEMP"), QString("15°C"));
        QCOMPARE(f.harness.text("decoded_QNH"), QString("1013 hPa"));
        // A row appears only for a group the report has; this report gives no RVR row.
        QVERIFY(!f.harness.item("decoded_RVR"));

        // The ATIS comes from the network feed, not from a weather service.
        QCOMPARE(f.harness.text("atisStationValue"), QString("EDDF_ATIS"));
        QVERIFY(f.harness.text("atisText").startsWith("FRANKFURT INFORMATION"));
        QVERIFY(!f.harness.item("noAtis"));

        QVERIFY(f.harness.text("rawTaf").startsWith("TAF EDDF 161100Z"));
        // One badge per TAF period, in order, starting with BASE.
        QCOMPARE(badges(*f.screen), QStringList({"BASE secondaryText", "BECMG amber", "TEMPO cyan",
                                                 "PROB30 30% secondaryText", "FM green"}));
        // The first period carries the base forecast's validity, wind and cloud lines.
        const TafPeriodRow& base = f.screen->tafPeriods()->rows().first();
        QCOMPARE(base.validity, QString("16/1200Z — 17/1800Z"));
        QCOMPARE(base.windLine, QString("WIND  240/15G25KT"));
        QCOMPARE(base.cloudLine, QString("CLD   BKN025"));

        // Five advisories are expected; the last has no validity, so its text is empty rather than
        // a placeholder.
        const QList<AdvisoryCardRow>& advisories = f.screen->advisories()->rows();
        QCOMPARE(advisories.size(), 5);
        QCOMPARE(advisories[0].severity + " " + advisories[0].severityRole, QString("SIGMET red"));
        QCOMPARE(advisories[1].severity + " " + advisories[1].severityRole, QString("AIRMET amber"));
        QCOMPARE(advisories[0].validity, QString("VALID 16/1200Z — 16/1600Z"));
        QCOMPARE(advisories[0].altitudeRange, QString("25000ft - 38000ft"));
        QVERIFY(advisories[4].validity.isEmpty());
        QVERIFY(f.harness.item("advisoriesBox"));
        QVERIFY(!f.harness.item("noAdvisories"));
    }

    // A blank entry is refused like a short one, so whitespace does not count toward the four
    // characters.
    void codesOtherThanFourCharactersAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("three") << "EDD";
        QTest::newRow("five") << "EDDFX";
        QTest::newRow("blank") << "   ";
    }
    void codesOtherThanFourCharactersAreRefused() {
        QFETCH(QString, typed);
        WeatherFixture f;
        f.serveFrankfurt();
        f.open();
        // No request may leave and isLoading must stay false for any refused code.
        f.screen->setIcao(typed);
        QVERIFY(f.harness.click("fetchButton"));
        QCOMPARE(f.harness.text("weatherError"), QString("ENTER VALID 4-LETTER ICAO CODE"));
        QVERIFY(!f.screen->isLoading());
        f.harness.settle(100);
        QVERIFY(f.net.server.requests().isEmpty());
    }

    // Without a METAR the message replaces the whole body, whatever else came.
    void stationWithoutMetarShowsOnlyTheMessage() {
        WeatherFixture f;
        f.serveFrankfurt();
        // A whitespace-only METAR counts as none. The TAF is still held (hasTaf), but the results
        // body is hidden behind the message.
        f.net.answer(VatsimStandIn::metarPath, "  \n");
        f.open();
        // "1234" is four characters, so it passes input checking and is actually fetched.
        f.fetch("1234");
        QCOMPARE(f.harness.text("weatherError"), QString("NO METAR DATA FOR 1234"));
        QVERIFY(f.screen->hasTaf());
        QVERIFY(!f.harness.item("weatherResults"));
        QVERIFY(!f.harness.item("weatherPrompt"));
    }

    // Every part missing: each says so on its own line.
    void missingPartsShowTheirLines() {
        WeatherFixture f;
        // Only METAR and an empty SIGMET list are answered; TAF and feed go unanswered, giving the
        // noAtis and noTaf lines.
        f.net.answer(VatsimStandIn::metarPath, "KJFK 141151Z 31008KT 10SM FEW250 M02/M09 A3012 RMK AO2");
        f.net.answer(VatsimStandIn::sigmetPath, "[]");
        f.open();
        f.fetch("kjfk");
        QVERIFY(f.harness.item("noAtis"));
        QVERIFY(f.harness.item("noTaf"));
        QVERIFY(!f.harness.item("tafDecoded"));
        QVERIFY(f.harness.item("noAdvisories"));
        // An altimeter group A3012 is shown as 30.12 inHg, where the Frankfurt report's Q1013 gave
        // 1013 hPa.
        QCOMPARE(f.harness.text("decoded_QNH"), QString("30.12 inHg"));
    }

    void categoryColours_data() {
        QTest::addColumn<QByteArray>("metar");
        QTest::addColumn<QString>("category");
        // The role is stored as an int so the data column needs no extra metatype; the test casts
        // it back to PaletteRole.
        QTest::addColumn<int>("role");
        QTest::newRow("VFR") << QByteArray("EGLL 141150Z VRB03KT CAVOK 12/08 Q1020") << "VFR"
                             << int(PaletteRole::Green);
        QTest::newRow("IFR") << QByteArray("KORD 161751Z 27012G20KT 1 1/2SM -SN BR OVC008 M04/M06 A2994")
                             << "IFR" << int(PaletteRole::Red);
        QTest::newRow("LIFR") << QByteArray("LFPG 141200Z 05005KT 0300 R27L/0550N FG VV001 08/08 Q1021")
                              << "LIFR" << int(PaletteRole::SignalMagenta);
    }
    // The banner takes the category's colour, by day and by night; LIFR keeps
    // its magenta at night.
    void categoryColours() {
        QFETCH(QByteArray, metar);
        QFETCH(QString, category);
        QFETCH(int, role);
        WeatherFixture f;
        f.net.answer(VatsimStandIn::metarPath, metar);
        f.open();
        // The station is taken from the METAR's first four characters, so the typed code matches
        // the served report.
        f.fetch(QString::fromLatin1(metar.left(4)));
        QVERIFY(f.harness.text("categoryText").endsWith("  —  " + category));
        // Night mode is toggled only when it differs from the wanted state, so the loop checks day
        // and then night.
        for (bool night : {false, true}) {
            if (night != f.harness.settings().nightMode())
                f.harness.settings().toggleNightMode();
            f.harness.settle(50);
            QCOMPARE(f.colourOf("categoryBanner", "accent"), paletteColor(PaletteRole(role), night));
        }
        // LIFR at night is pinned to an exact colour.
        QCOMPARE(paletteColor(PaletteRole::SignalMagenta, true), QColor("#FF00FF"));
    }

    void quickPickFillsTheFieldAndFetches() {
        WeatherFixture f;
        f.net.answer(VatsimStandIn::metarPath, "KJFK 141151Z 31008KT 10SM FEW250 M02/M09 A3012");
        f.open();
        // EDDM is typed first; the pick must replace it and fetch KJFK without FETCH being
        // pressed.
        f.screen->setIcao("EDDM");
        QVERIFY(f.harness.click("pick_KJFK"));
        QCOMPARE(f.harness.text("icaoField"), QString("KJFK"));
        QTRY_VERIFY(f.screen->hasMetar());
        QCOMPARE(f.net.lastQuery(VatsimStandIn::metarPath), QString("id=KJFK"));
    }

    // FETCH ignores taps while a fetch runs; Enter in the field starts
    // another, and only the newest one's answers are shown.
    void busyButtonIgnoresTapsButEnterFetchesAgain() {
        WeatherFixture f;
        // A 400 ms delay keeps the first fetch running while the button and Enter are tried.
        f.serveFrankfurt(400);
        f.open();
        QTRY_VERIFY(f.harness.window()->activeFocusItem() == f.harness.item("icaoField"));
        QVERIFY(f.harness.typeText("icaoField", "eddf"));
        QTest::keyClick(f.harness.window(), Qt::Key_Return);
        QVERIFY(f.screen->isLoading());
        // The click itself succeeds, but the request count stays at 1, so the busy button started
        // nothing.
        QVERIFY(f.harness.click("fetchButton"));
        QTRY_COMPARE(f.net.requests(VatsimStandIn::metarPath), 1);
        // Enter in the field starts a second request while the first is still pending.
        QTest::keyClick(f.harness.window(), Qt::Key_Return);
        QTRY_COMPARE(f.net.requests(VatsimStandIn::metarPath), 2);
        QTRY_VERIFY(!f.screen->isLoading());
        QCOMPARE(f.harness.text("categoryText"), QString("EDDF  —  MVFR"));
    }

    // Tab moves from the field to FETCH and on through the quick picks.
    void tabReachesTheButtons() {
        WeatherFixture f;
        f.open();
        QTRY_VERIFY(f.harness.window()->activeFocusItem() == f.harness.item("icaoField"));
        QTest::keyClick(f.harness.window(), Qt::Key_Tab);
        QCOMPARE(f.harness.window()->activeFocusItem(), f.harness.item("fetchButton"));
        QTest::keyClick(f.harness.window(), Qt::Key_Tab);
        QCOMPARE(f.harness.window()->activeFocusItem(), f.harness.item("pick_EDDF"));
        // Space on the focused pick sets the code and starts a fetch at once.
        QTest::keyClick(f.harness.window(), Qt::Key_Space);
        QCOMPARE(f.screen->icao(), QString("EDDF"));
        QVERIFY(f.screen->isLoading());
        QTRY_VERIFY(!f.screen->isLoading());
    }

    void answersForAClosedScreenAreDropped() {
        WeatherFixture f;
        f.serveFrankfurt(300);
        f.open();
        f.screen->setIcao("EDDF");
        f.screen->fetch();
        QVERIFY(f.screen->isLoading());
        // A raw pointer keeps the spies' target fixed, independent of the QPointer.
        WeatherScreen* leaving = f.screen;
        QSignalSpy changes(leaving, &WeatherScreen::resultsChanged);
        QSignalSpy fetchState(leaving, &WeatherScreen::fetchStateChanged);
        f.harness.state().navigator().pop();
        // Waiting for the METAR request ensures an answer is really in flight when the screen
        // closes.
        QTRY_COMPARE(f.net.requests(VatsimStandIn::metarPath), 1);
        // The answers come after 300 ms; a closed screen lives a second longer.
        f.harness.settle(600);
        QVERIFY(f.screen);
        QVERIFY(changes.isEmpty());
        QVERIFY(fetchState.isEmpty());
        // The late answers were not applied: no METAR, no TAF.
        QVERIFY(!f.screen->hasMetar());
        QVERIFY(!f.screen->hasTaf());
    }

    // With nothing reachable the screen says what failed and offers RETRY,
    // never that the airport has no METAR; RETRY fetches again.
    void unreachableServiceIsAFailureNotAFact() {
        ScreenHarness harness; // its weather services reach nowhere
        auto* screen = new WeatherScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
        screen->setIcao("EGLL");
        screen->fetch();
        QTRY_VERIFY(!screen->isLoading());
        harness.settle(50);
        // weatherError would claim the airport has no METAR; a failure panel must appear instead.
        QVERIFY(!harness.item("weatherError"));
        QVERIFY(!harness.item("weatherPrompt"));
        QVERIFY(harness.item("weatherFailure"));
        QCOMPARE(screen->failureTitle(), QString("COULD NOT REACH THE WEATHER SERVICE"));
        // QVERIFY2 prints the actual reason if the prefix does not match.
        QVERIFY2(screen->failureReason().startsWith("METAR: NO CONNECTION"),
                 qPrintable(screen->failureReason()));
        // The spy is attached before RETRY, so it sees the fetch start and end again.
        QSignalSpy fetchState(screen, &WeatherScreen::fetchStateChanged);
        QVERIFY(harness.click("retryButton"));
        // Started and ended again (nothing listens: the answer comes at once).
        QTRY_VERIFY(fetchState.size() >= 2 && !screen->isLoading());
        QVERIFY(screen->hasFailure());
    }

    // A refresh that fails keeps the weather on show, under the failure, with
    // the time it was fetched; a report older than an hour turns its age amber.
    void failedRefreshKeepsWhatIsShown() {
        WeatherFixture f;
        f.serveFrankfurt();
        // The clock is fixed at 12:00 UTC on the report's day, so the fetch time text is exact.
        f.harness.clock().setNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC));
        f.open();
        f.fetch("EDDF");
        QCOMPARE(f.harness.text("metarAge"), QString("METAR FETCHED 12:00Z"));
        QCOMPARE(f.colourOf("metarAge", "color"),
                 f.harness.state().palette().color(PaletteRole::SecondaryText));
        QVERIFY(!f.harness.item("weatherFailureAbove"));

        f.net.fail(VatsimStandIn::metarPath);
        // 12:00 + 90 min = 13:30Z. The report's 141150Z is 11:50Z on the 14th, so it is 1 h 40 min
        // old, over an hour, hence amber.
        f.harness.clock().advance(90 * 60 * 1000);
        f.fetch("EDDF");
        QVERIFY(f.screen->hasMetar());
        QCOMPARE(f.harness.text("rawMetar"), QString(frankfurtMetar).trimmed());
        QVERIFY(f.harness.item("weatherFailureAbove"));
        QCOMPARE(f.screen->failureReason(), QString("METAR: SERVER ERROR"));
        QCOMPARE(f.harness.text("metarAge"), QString("METAR FETCHED 12:00Z  ·  REPORT 1 H 40 MIN OLD"));
        QCOMPARE(f.colourOf("metarAge", "color"), f.harness.state().palette().color(PaletteRole::Amber));
    }

    // An error page sent with status 200 is no METAR: no weather is made of it.
    void errorPageIsNoMetar() {
        WeatherFixture f;
        f.serveFrankfurt();
        // A body that is not a METAR must fail the fetch rather than be decoded.
        f.net.answer(VatsimStandIn::metarPath, "<html><body><h1>502 Bad Gateway</h1></body></html>");
        f.open();
        f.fetch("EDDF");
        QVERIFY(!f.screen->hasMetar());
        QVERIFY(f.screen->failureReason().startsWith(
            "METAR: THE WEATHER SERVICE SENT SOMETHING THAT IS NOT A METAR"));
    }

    // PageDown, End and Home scroll the results from the keyboard, wherever
    // the focus is that does not use the key itself.
    void keysScrollTheResults() {
        ScreenHarness::Options small;
        // A 412×600 window makes the results scroll.
        small.size = QSize(412, 600);
        WeatherFixture f(small);
        f.serveFrankfurt();
        f.open();
        f.fetch("EDDF");
        QQuickItem* results = f.harness.item("weatherResults");
        QVERIFY(results);
        f.harness.item("fetchButton")->forceActiveFocus();
        // The view starts at the top, so each key's effect is measured from 0.
        QCOMPARE(results->property("contentY").toReal(), 0.0);
        QTest::keyClick(f.harness.window(), Qt::Key_PageDown);
        QVERIFY(results->property("contentY").toReal() > 200);
        QTest::keyClick(f.harness.window(), Qt::Key_End);
        const qreal end = results->property("contentHeight").toReal() - results->height();
        QCOMPARE(results->property("contentY").toReal(), end);
        QTest::keyClick(f.harness.window(), Qt::Key_Up);
        // Up scrolls back by 48 px from the end.
        QCOMPARE(results->property("contentY").toReal(), end - 48);
        QTest::keyClick(f.harness.window(), Qt::Key_Home);
        QCOMPARE(results->property("contentY").toReal(), 0.0);
    }

    // At the narrowest width every quick pick can be seen and pressed.
    void quickPicksFitANarrowScreen() {
        ScreenHarness::Options narrow;
        // 320 px is the narrowest width tested.
        narrow.size = QSize(320, 640);
        WeatherFixture f(narrow);
        f.serveFrankfurt();
        f.open();
        for (const QString& code : f.screen->quickPicks()) {
            QQuickItem* pick = f.harness.item("pick_" + code);
            QVERIFY2(pick, qPrintable(code));
            // The pick's rectangle is mapped to scene coordinates and must lie within 0 to 320
            // horizontally.
            const QRectF box = pick->mapRectToScene(QRectF(0, 0, pick->width(), pick->height()));
            QVERIFY2(box.left() >= 0 && box.right() <= 320, qPrintable(code));
        }
        QVERIFY(f.harness.click("pick_KLAX"));
        QCOMPARE(f.screen->icao(), QString("KLAX"));
    }

    // A NIL report keeps its station and time and decodes nothing else: no
    // clear sky, no dashes for weather that was never observed.
    void nilReportShowsStationAndTimeOnly() {
        WeatherFixture f;
        f.serveFrankfurt();
        // A NIL report yields only station, time and the report row.
        f.net.answer(VatsimStandIn::metarPath, "EDDF 141150Z NIL");
        f.open();
        f.fetch("EDDF");
        QCOMPARE(f.harness.text("decoded_STATION"), QString("EDDF"));
        QCOMPARE(f.harness.text("decoded_TIME"), QString("141150Z"));
        QCOMPARE(f.harness.text("decoded_REPORT"), QString("NIL — NO OBSERVATION"));
        QVERIFY(!f.harness.item("decoded_CLOUDS"));
        QVERIFY(!f.harness.item("decoded_WIND"));
    }
};

// QTEST_MAIN runs the slots; the .moc include is needed for the Q_OBJECT class defined in this
// .cpp.
QTEST_MAIN(TstWeatherScreen)
#include "tst_weather_screen.moc"
