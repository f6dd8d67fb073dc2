/*
 * Tests the VATSIM events screen against VatsimStandIn, which can answer the events path with a
 * fixture file, inline JSON, a delayed reply or a failure. EventsFixture opens the screen over the
 * main menu and waits until loading ends, and textIn reads the text of a visible named item inside
 * a card. The tests cover what the cards show, which event links may open, the five-minute hold of
 * a fetched list driven by the harness clock, and empty against failed loads. They also cover the
 * spinner, tab order, and keeping an earlier list when a later refresh fails.
 */
#include "log_capture.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/vatsim/vatsim_events_screen.h"
#include "theme/palette.h"
#include "vatsim_stand_in.h"

#include "core/url_opener.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Notes what it was asked to open; opens nothing.
class RecordingUrlOpener : public UrlOpener {
public:
    // Always reports success, so the screen treats every handed-over link as opened.
    bool open(const QUrl& url) override {
        opened.append(url.toString());
        return true;
    }
    QStringList opened;
};

struct EventsFixture {
    ScreenHarness harness;
    // Built after the harness, which it needs, because members are initialised in declaration
    // order.
    VatsimStandIn net{harness};
    // A QPointer becomes null if the screen object is destroyed.
    QPointer<VatsimEventsScreen> screen;

    void open() {
        screen = new VatsimEventsScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
        // Polls until the first load ends, then lets the view lay out the cards before tests look
        // for items.
        QTRY_VERIFY(!screen->isLoading());
        harness.settle(50);
    }

    QString textIn(const QString& card, const QString& objectName) const {
        QQuickItem* found = findVisible(harness.item(card), objectName);
        // Missing and hidden items both read as "(hidden)", so a comparison shows why it failed.
        return found ? found->property("text").toString() : QStringLiteral("(hidden)");
    }
};

// One event whose link is spliced into the JSON as given; an empty link yields "link":"".
QByteArray oneEvent(const QByteArray& link) {
    return R"({"data":[{"id":1,"name":"Link Test","type":"Event","link":")" + link +
           R"(","start_time":"2026-12-14T18:00:00Z","end_time":"2026-12-14T20:00:00Z","airports":[]}]})";
}

} // namespace

class TstVatsimEventsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardsShowNameTypeTimeAirportsAndDescription() {
        EventsFixture f;
        f.net.answer(VatsimStandIn::eventsPath, VatsimStandIn::fixture("network/vatsim_events.json"));
        f.open();
        QCOMPARE(f.harness.text("eventCount"), QString("3 UPCOMING EVENTS"));
        const QList<EventCardRow>& cards = f.screen->events()->rows();
        QCOMPARE(cards.size(), 3);
        QCOMPARE(f.textIn("eventCard_0", "eventName"), QString("FRANKFURT WINTER CROWD"));
        QCOMPARE(f.textIn("eventCard_0", "eventTime"), QString("14 DEC 2026  1800Z-2200Z"));
        QCOMPARE(cards[0].type, QString("EVENT"));
        QCOMPARE(cards[0].airports, QStringList({"EDDF", "EDDM"}));
        QVERIFY(f.textIn("eventCard_0", "eventDescription").startsWith("Full staffing"));
        QCOMPARE(f.textIn("eventCard_0", "eventOpen"), QString("OPEN →"));
        // Unparsable times are shown as sent; no link, no "OPEN →".
        QCOMPARE(cards[1].time, QString("TBA  "));
        QCOMPARE(cards[1].type, QString("CONTROLLER EXAMINATION"));
        QCOMPARE(f.textIn("eventCard_1", "eventOpen"), QString("(hidden)"));
        // Airports without a code leave no ARPT row; a null type no badge.
        QVERIFY(cards[2].airports.isEmpty());
        QVERIFY(cards[2].type.isEmpty());
    }

    void onlyWebAddressesOpen_data() {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("logged");
        QTest::newRow("https") << QByteArray("https://events.example/frankfurt") << true << false;
        QTest::newRow("http") << QByteArray("http://events.example/frankfurt") << true << false;
        // Only http and https addresses with a host are opened; other schemes and host-less
        // addresses are refused with a log line, while an empty link does neither.
        QTest::newRow("script") << QByteArray("javascript:alert(1)") << false << true;
        QTest::newRow("local file") << QByteArray("file:///etc/passwd") << false << true;
        QTest::newRow("no host") << QByteArray("https:///path") << false << true;
        QTest::newRow("no link") << QByteArray("") << false << false;
    }
    // A tap (or Enter on the focused card) hands http and https addresses to
    // the browser; anything else does nothing and leaves a log line.
    void onlyWebAddressesOpen() {
        QFETCH(QByteArray, link);
        QFETCH(bool, opens);
        QFETCH(bool, logged);
        RecordingUrlOpener opener;
        LogCapture log;
        EventsFixture f;
        // The opener goes into the harness services before the screen is opened, so the screen
        // uses it.
        f.harness.services().urls = &opener;
        f.net.answer(VatsimStandIn::eventsPath, oneEvent(link));
        f.open();
        QVERIFY(f.harness.click("eventCard_0"));
        // The link reaches the opener exactly as the server sent it.
        QCOMPARE(opener.opened, opens ? QStringList{QString::fromUtf8(link)} : QStringList{});
        QCOMPARE(log.contains("Event link refused: "), logged);
        if (!opens)
            return;
        // Return on the focused card opens the same link a second time.
        f.harness.item("eventCard_0")->forceActiveFocus();
        QTest::keyClick(f.harness.window(), Qt::Key_Return);
        QCOMPARE(opener.opened.size(), 2);
    }

    // The service holds the list for five minutes: a refresh within them shows
    // it again without a request, a later one asks again.
    void refreshUsesTheHeldListForFiveMinutes() {
        EventsFixture f;
        f.net.answer(VatsimStandIn::eventsPath, VatsimStandIn::fixture("network/vatsim_events.json"));
        f.open();
        // This refresh falls within the hold, so the request count stays at one.
        QVERIFY(f.harness.click("refreshButton"));
        QTRY_VERIFY(!f.screen->isLoading());
        QCOMPARE(f.net.requests(VatsimStandIn::eventsPath), 1);
        QCOMPARE(f.screen->events()->count(), 3);
        // 301 seconds passes the 300-second hold; the new answer is set only now, so a count of
        // two and the single-event label prove a fresh request.
        f.harness.clock().advance(301 * 1000);
        f.net.answer(VatsimStandIn::eventsPath, oneEvent("https://events.example/one"));
        QVERIFY(f.harness.click("refreshButton"));
        QTRY_VERIFY(!f.screen->isLoading());
        QCOMPARE(f.net.requests(VatsimStandIn::eventsPath), 2);
        QTRY_COMPARE(f.harness.text("eventCount"), QString("1 UPCOMING EVENTS"));
    }

    // Only an answer that lists no events says there are none; a failed load
    // says what failed instead.
    void emptyAndFailedLoads_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("empty list") << 200 << QByteArray(R"({"data":[]})") << QString();
        QTest::newRow("server error") << 500 << QByteArray("oops") << "SERVER ERROR";
        QTest::newRow("not an object") << 200 << QByteArray("[1,2]") << "UNREADABLE ANSWER";
    }
    void emptyAndFailedLoads() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        EventsFixture f;
        f.net.server.setReply("GET", VatsimStandIn::eventsPath, TestHttpServer::Reply::json(status, body));
        f.open();
        // Only the empty list shows "NO UPCOMING EVENTS"; failures show the failure panel with its
        // reason instead, and neither case shows a count or list.
        QCOMPARE(f.harness.text("noEvents"), failure.isEmpty() ? QString("NO UPCOMING EVENTS") : QString());
        QCOMPARE(f.screen->failureReason(), failure);
        QCOMPARE(f.harness.item("eventsFailure") != nullptr, !failure.isEmpty());
        QVERIFY(!f.harness.item("eventCount"));
        QVERIFY(!f.harness.item("eventList"));
    }

    void spinnerWhileLoading() {
        EventsFixture f;
        f.net.answer(VatsimStandIn::eventsPath, VatsimStandIn::fixture("network/vatsim_events.json"), 400);
        // Opened by hand rather than with open(), which would wait for loading to end and so miss
        // the spinner.
        f.screen = new VatsimEventsScreen(f.harness.state());
        f.harness.show(new MainMenuScreen(f.harness.state()), f.screen);
        QVERIFY(f.screen->isLoading());
        QVERIFY(f.harness.item("eventsLoading"));
        QVERIFY(!f.harness.item("noEvents"));
        QVERIFY(!f.harness.item("eventCount"));
        QTRY_VERIFY(f.harness.item("eventList"));
        QVERIFY(!f.harness.item("eventsLoading"));
    }

    // Tab goes in reading order from the refresh button, past the switcher
    // beside it, to the cards that open something.
    void tabReachesRefreshAndCards() {
        EventsFixture f;
        f.net.answer(VatsimStandIn::eventsPath, VatsimStandIn::fixture("network/vatsim_events.json"));
        f.open();
        // Tab from the refresh button reaches the quick switcher first, then the first card.
        f.harness.item("refreshButton")->forceActiveFocus();
        QTest::keyClick(f.harness.window(), Qt::Key_Tab);
        QCOMPARE(f.harness.window()->activeFocusItem(), f.harness.item("quickSwitcherPress"));
        QTest::keyClick(f.harness.window(), Qt::Key_Tab);
        QCOMPARE(f.harness.window()->activeFocusItem(), f.harness.item("eventCard_0"));
        QVERIFY(f.harness.item("eventCard_0")->property("activeFocus").toBool());
    }

    // Events that could not be fetched are not "no events": the failure is
    // said, with RETRY; a list fetched before stays with its time.
    void unreachableNetworkIsAFailureNotAFact() {
        EventsFixture f;
        f.net.fail(VatsimStandIn::eventsPath);
        f.open();
        QVERIFY(!f.harness.item("noEvents"));
        QVERIFY(f.harness.item("eventsFailure"));
        // A network failure is reported as "SERVER ERROR", not as an empty list.
        QCOMPARE(f.screen->failureReason(), QString("SERVER ERROR"));

        f.net.answer(VatsimStandIn::eventsPath, oneEvent("https://my.vatsim.net/events/1"));
        QVERIFY(f.harness.click("retryButton"));
        QTRY_VERIFY(!f.screen->isLoading());
        f.harness.settle(50);
        QVERIFY(!f.harness.item("eventsFailure"));
        // The age line shows the fetch time from the harness clock.
        QCOMPARE(f.harness.text("eventsAge"), QString("EVENTS FETCHED 14:32Z"));

        f.net.fail(VatsimStandIn::eventsPath);
        // Ten minutes passes the hold, so this refresh asks the server again and fails; the
        // earlier card stays, the failure shows and the age line turns amber.
        f.harness.clock().advance(10 * 60 * 1000);
        f.screen->refresh();
        QTRY_VERIFY(!f.screen->isLoading());
        f.harness.settle(50);
        QVERIFY(f.harness.item("eventCard_0"));
        QVERIFY(f.harness.item("eventsFailure"));
        QCOMPARE(f.harness.item("eventsAge")->property("color").value<QColor>(),
                 f.harness.state().palette().color(PaletteRole::Amber));
    }
};

QTEST_MAIN(TstVatsimEventsScreen)
#include "tst_vatsim_events_screen.moc"
