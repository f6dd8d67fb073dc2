/*
 * Tests the SimBrief screen end to end against a TestHttpServer answering on the fetcher path.
 * SimbriefFixture builds the server, a NetworkHttpClient, a harness and a SimbriefService aimed at
 * the server's base URL, keeping the Pilot ID in a preferences store that the test provides
 * (memory or SQLite). A test sets replies, opens the screen, waits for body() to reach "entry",
 * "plan" or "loading", and then checks texts, colours, the IDs sent and what was stored. The cases
 * cover blank IDs, plans in kilograms and pounds, failure messages, broken answers, refresh,
 * closing during a load, persistence across a restart, phone widths and the service shared with
 * start-up.
 */
#include "core/constants.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/simbrief_service.h"
#include "log_capture.h"
#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/simbrief/simbrief_screen.h"
#include "shell/startup.h"
#include "test_http_server.h"
#include "theme/palette.h"
#include "wait_for.h"

#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using Reply = TestHttpServer::Reply;

namespace {

// Every reply is registered for GET on this path; requests to any other path get no prepared
// answer.
const QString fetcherPath = "/api/xml.fetcher.php";

QByteArray fixture(const QString& name) {
    // AVILUNE_TEST_DATA_DIR is a string literal glued at compile time to the sub-folder.
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/simbrief/") + name);
    // qFatal ends the run, so a missing file is never handed on as an empty body.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// One window with the SimBrief screen over the main menu, its service talking
// to a local fetcher and keeping the Pilot ID in `preferences`.
class SimbriefFixture {
public:
    // The members below are built in declaration order, server and http before service, which is
    // why service can use the server's base URL and the client; keep that order if fields move.
    explicit SimbriefFixture(PreferencesStore& preferences, ScreenHarness::Options options = {})
        : harness(options), service(http, preferences, server.baseUrl().toString()) {}

    // Opens the screen; it starts its opening sequence at once.
    SimbriefScreen* open() {
        // The QPointer turns null if the screen object is destroyed, so later checks through
        // screen cannot touch a deleted object unnoticed.
        screen = new SimbriefScreen(harness.state(), service);
        harness.show(new MainMenuScreen(harness.state()), screen);
        return screen;
    }
    void waitForBody(const QString& body) {
        // Ten seconds covers the local round trip and parsing; settle(50) then lets the view build
        // the items of the new body before a test looks them up.
        QTRY_COMPARE_WITH_TIMEOUT(screen->body(), body, 10000);
        harness.settle(50);
    }
    QColor colourOf(const QString& objectName) const {
        const QQuickItem* found = harness.item(objectName);
        // An item not found yields an invalid QColor, so the comparison fails instead of crashing.
        return found ? found->property("color").value<QColor>() : QColor();
    }
    // Scrolls the plan to its end, where "CHANGE PILOT ID" is.
    void scrollPlanToEnd() {
        QQuickItem* view = harness.item("planView");
        QVERIFY(view);
        // When the content is shorter than the view, end is negative; qMax clamps contentY to 0.
        const qreal end = view->property("contentHeight").toReal() - view->height();
        view->setProperty("contentY", qMax<qreal>(0, end));
        harness.settle(50);
    }
    QStringList sentIds() const {
        QStringList ids;
        // One ID per request, in arrival order, fully decoded, so spaces would show if they were
        // sent.
        for (const TestHttpServer::Request& request : server.requests())
            ids.append(request.query().queryItemValue("userid", QUrl::FullyDecoded));
        return ids;
    }

    TestHttpServer server;
    NetworkHttpClient http;
    ScreenHarness harness;
    SimbriefService service;
    QPointer<SimbriefScreen> screen;
};

QStringList labelsOf(const RecordListModel<LabelValueRow>& rows) {
    QStringList labels;
    for (const LabelValueRow& row : rows.rows())
        labels.append(row.label);
    return labels;
}

} // namespace

class SimbriefScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstOpeningAsksForThePilotId() {
        MemoryPreferencesStore preferences;
        SimbriefFixture f(preferences);
        // The screen reports "loading" as soon as it is built, before it is shown.
        auto* screen = new SimbriefScreen(f.harness.state(), f.service);
        QCOMPARE(screen->body(), QString("loading"));
        f.screen = screen;
        f.harness.show(new MainMenuScreen(f.harness.state()), screen);
        // With nothing stored, opening ends in the entry view without sending any request.
        f.waitForBody("entry");
        QVERIFY(f.harness.item("pilotIdView"));
        QCOMPARE(f.harness.text("pilotIdField"), QString());
        QVERIFY(f.harness.item("pilotIdFieldHint"));
        QVERIFY(!f.harness.item("pilotIdError"));
        QVERIFY(!f.harness.item("refreshButton")->isEnabled());
        // The disabled refresh button is drawn in the day Border colour.
        QCOMPARE(f.colourOf("refreshButton"), paletteColor(PaletteRole::Border, false));
        // The hint names the host taken from the configured base URL, not a fixed text.
        QCOMPARE(f.harness.text("pilotIdHint"), "Find your Pilot ID on " +
                                                    QUrl(AppConstants::simbriefBaseUrl).host() +
                                                    "\nunder Account Settings.");
        QVERIFY(f.server.requests().isEmpty());
    }

    void blankPilotIdIsRefusedBeforeAnyRequest_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        // Every row is empty after trimming, so each must be refused the same way.
        QTest::newRow("blanks") << "   ";
        QTest::newRow("tab and blank") << "\t ";
    }
    void blankPilotIdIsRefusedBeforeAnyRequest() {
        QFETCH(QString, typed);
        MemoryPreferencesStore preferences;
        SimbriefFixture f(preferences);
        f.open();
        f.waitForBody("entry");
        // Sets the input directly instead of typing, which lets the tab character in.
        f.screen->setPilotIdInput(typed);
        QVERIFY(f.harness.click("loadButton"));
        QCOMPARE(f.harness.text("pilotIdError"), QString("ENTER YOUR SIMBRIEF PILOT ID"));
        QCOMPARE(f.colourOf("pilotIdError"), paletteColor(PaletteRole::Red, false));
        QCOMPARE(f.screen->body(), QString("entry"));
        QVERIFY(f.server.requests().isEmpty());
        // A refused ID is not written to the store either.
        QVERIFY(!preferences.contains(SimbriefService::pilotIdKey));
    }

    // The plan in kilograms, by day and by night: texts, rows and colours.
    void planInKilogramsIsShown_data() {
        QTest::addColumn<bool>("night");
        QTest::newRow("day") << false;
        QTest::newRow("night") << true;
    }
    void planInKilogramsIsShown() {
        QFETCH(bool, night);
        MemoryPreferencesStore preferences;
        ScreenHarness::Options options;
        options.nightMode = night;
        SimbriefFixture f(preferences, options);
        f.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_kgs.json")));
        f.open();
        f.waitForBody("entry");
        // The ID is typed with a space on each side.
        QVERIFY(f.harness.typeText("pilotIdField", " 412087 "));
        QVERIFY(f.harness.click("loadButton"));
        f.waitForBody("plan");

        // Stored and sent trimmed; the field keeps what was typed.
        QCOMPARE(preferences.getString(SimbriefService::pilotIdKey), std::optional<QString>("412087"));
        QCOMPARE(f.sentIds(), QStringList{"412087"});
        QCOMPARE(f.screen->pilotIdInput(), QString(" 412087 "));

        QCOMPARE(f.harness.text("originIcao"), QString("EDDF"));
        QCOMPARE(f.harness.text("originName"), QString("Frankfurt/Main"));
        QCOMPARE(f.harness.text("destinationIcao"), QString("KBOS"));
        QCOMPARE(f.harness.text("destinationName"), QString("Boston Logan International"));
        QVERIFY(f.harness.text("routeText").startsWith("SOBRA Y10 GIBSO"));
        QCOMPARE(f.harness.item("fuelSection")->property("title").toString(), QString("FUEL (KG)"));
        QCOMPARE(f.harness.item("weightsSection")->property("title").toString(), QString("WEIGHTS (KG)"));
        // Row order is part of the check: labels are compared as ordered lists.
        QCOMPARE(labelsOf(*f.screen->flightInfoRows()),
                 QStringList({"CALLSIGN", "AIRCRAFT", "FLIGHT LEVEL", "DISTANCE", "ETE", "COST INDEX"}));
        QCOMPARE(labelsOf(*f.screen->fuelRows()), QStringList({"BLOCK", "TRIP", "RESERVE", "TAXI"}));
        QCOMPARE(labelsOf(*f.screen->weightRows()), QStringList({"ZFW", "TOW", "LW", "PAYLOAD"}));

        const QList<QPair<QString, QString>> values{
            {"CALLSIGN", "DLH400"}, {"AIRCRAFT", "A359"}, {"FLIGHT LEVEL", "FL350"}, {"DISTANCE", "3355 NM"},
            {"ETE", "7H03M"},       {"COST INDEX", "35"}, {"BLOCK", "60545"},        {"TRIP", "52480"},
            {"RESERVE", "2986"},    {"TAXI", "600"},      {"ZFW", "171590"},         {"TOW", "231535"},
            {"LW", "179055"},       {"PAYLOAD", "29190"}};
        // Each value's text item is named "planValue_" plus its label, e.g. "planValue_TOW" shows
        // "231535".
        for (const auto& [label, value] : values)
            QCOMPARE(f.harness.text("planValue_" + label), value);

        // Binds the day or night flag so both data rows check the same roles in their own palette.
        const auto colour = [night](PaletteRole role) { return paletteColor(role, night); };
        QCOMPARE(f.colourOf("originIcao"), colour(PaletteRole::Green));
        QCOMPARE(f.colourOf("destinationIcao"), colour(PaletteRole::Green));
        QCOMPARE(f.colourOf("originName"), colour(PaletteRole::DimText));
        QCOMPARE(f.colourOf("routeText"), colour(PaletteRole::SecondaryText));
        QCOMPARE(f.colourOf("planValue_CALLSIGN"), colour(PaletteRole::Cyan));
        QCOMPARE(f.colourOf("planValue_BLOCK"), colour(PaletteRole::Amber));
        QCOMPARE(f.colourOf("planValue_TOW"), colour(PaletteRole::Amber));
        QCOMPARE(f.colourOf("planValue_AIRCRAFT"), colour(PaletteRole::Text));
        QCOMPARE(f.colourOf("planValue_LW"), colour(PaletteRole::Text));
        QCOMPARE(f.colourOf("changePilotIdButton"), colour(PaletteRole::DimText));
        QCOMPARE(f.colourOf("refreshButton"), colour(PaletteRole::Text));
        QVERIFY(f.harness.item("refreshButton")->isEnabled());
    }

    void planInPoundsIsShown() {
        MemoryPreferencesStore preferences;
        // With an ID already stored, opening loads at once and goes straight to the plan.
        preferences.setString(SimbriefService::pilotIdKey, "77310");
        SimbriefFixture f(preferences);
        f.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_lbs.json")));
        f.open();
        f.waitForBody("plan");
        QCOMPARE(f.harness.item("fuelSection")->property("title").toString(), QString("FUEL (LBS)"));
        QCOMPARE(f.harness.item("weightsSection")->property("title").toString(), QString("WEIGHTS (LBS)"));
        // An empty route is direct; an empty cost index has no row.
        QCOMPARE(f.harness.text("routeText"), QString("DCT"));
        // The cost-index label is absent from the model and its row item absent from the view.
        QVERIFY(!labelsOf(*f.screen->flightInfoRows()).contains("COST INDEX"));
        QVERIFY(!f.harness.item("planRow_COST INDEX"));
        QCOMPARE(f.harness.text("planValue_ETE"), QString("0H59M"));
        QCOMPARE(f.harness.text("planValue_CALLSIGN"), QString("AAL1927"));
    }

    // Each failure ends in the Pilot ID view with its message in red.
    void failuresShowTheirMessage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Each row gives the HTTP status, the body and the exact message expected under the field.
        QTest::newRow("not found") << 404 << QByteArray("{}") << "Failed to fetch OFP (HTTP 404)";
        QTest::newRow("fetcher error") << 200 << fixture("error_answer.json")
                                       << "Error: No flight plan was found for Pilot ID 999999999";
        QTest::newRow("error without result")
            << 200 << QByteArray(R"({"fetch":{"status":"Error"}})") << "SimBrief API error";
        QTest::newRow("not JSON") << 200 << fixture("not_json.html")
                                  << "The server sent an answer that could not be read";
        // Five megabytes of opening brackets, unreadable as JSON however it is parsed, must give
        // the same message as an HTML page.
        QTest::newRow("five megabytes of garbage")
            << 200 << QByteArray(5 * 1024 * 1024, '[') << "The server sent an answer that could not be read";
        // A JSON string at the top level parses but is not an object, giving a TypeError naming
        // the type found.
        QTest::newRow("top level a text") << 200 << QByteArray(R"("plan")")
                                          << "TypeError: the flight plan should be an object but is string";
    }
    void failuresShowTheirMessage() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        MemoryPreferencesStore preferences;
        SimbriefFixture f(preferences);
        f.server.setReply("GET", fetcherPath, Reply::json(status, body));
        f.open();
        f.waitForBody("entry");
        QVERIFY(f.harness.typeText("pilotIdField", "999999999"));
        QVERIFY(f.harness.click("loadButton"));
        // The ten-second wait leaves room for the five-megabyte row to be sent and parsed.
        QTRY_COMPARE_WITH_TIMEOUT(f.harness.text("pilotIdError"), message, 10000);
        QCOMPARE(f.screen->body(), QString("entry"));
        QVERIFY(!f.screen->isLoading());
        QVERIFY(!f.screen->hasPlan());
        // Stored all the same, for the next try.
        QCOMPARE(preferences.getString(SimbriefService::pilotIdKey), std::optional<QString>("999999999"));
    }

    // However the answer breaks, the screen ends up out of its loading state.
    void brokenAnswersNeverLeaveItLoading_data() {
        // The mode is carried as an int and turned back into Reply::Mode before use.
        QTest::addColumn<int>("mode"); // TestHttpServer::Reply::Mode
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("body_shown");
        // Close and CutOff break the transfer, so the screen falls back to entry; wrong types and
        // missing sections still parse and end on the plan.
        QTest::newRow("connection closed") << int(Reply::Mode::Close) << QByteArray() << "entry";
        QTest::newRow("cut off mid-body") << int(Reply::Mode::CutOff) << fixture("ofp_kgs.json") << "entry";
        QTest::newRow("wrong types") << int(Reply::Mode::Answer) << fixture("ofp_wrong_types.json") << "plan";
        QTest::newRow("sections missing")
            << int(Reply::Mode::Answer) << fixture("ofp_sections_missing.json") << "plan";
    }
    void brokenAnswersNeverLeaveItLoading() {
        QFETCH(int, mode);
        QFETCH(QByteArray, body);
        QFETCH(QString, body_shown);
        MemoryPreferencesStore preferences;
        preferences.setString(SimbriefService::pilotIdKey, "5501");
        SimbriefFixture f(preferences);
        Reply reply = Reply::json(200, body);
        reply.mode = Reply::Mode(mode);
        f.server.setReply("GET", fetcherPath, reply);
        f.open();
        f.waitForBody(body_shown);
        QVERIFY(!f.screen->isLoading());
        // A fallback to entry always brings an error message and the stored ID back in the field.
        if (body_shown == "entry") {
            QVERIFY(!f.harness.text("pilotIdError").isEmpty());
            QCOMPARE(f.harness.text("pilotIdField"), QString("5501"));
        }
    }

    void missingSectionsShowTheirEmptyForms() {
        MemoryPreferencesStore preferences;
        preferences.setString(SimbriefService::pilotIdKey, "5501");
        SimbriefFixture f(preferences);
        f.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_sections_missing.json")));
        f.open();
        f.waitForBody("plan");
        QCOMPARE(f.harness.text("originIcao"), QString("LSZH"));
        // Absent sections fall back field by field: callsign "N/A", while flight level and
        // distance keep only their "FL" and " NM" affixes around an empty number, and ETE is
        // empty.
        QCOMPARE(f.harness.text("planValue_CALLSIGN"), QString("N/A"));
        QCOMPARE(f.harness.text("planValue_FLIGHT LEVEL"), QString("FL"));
        QCOMPARE(f.harness.text("planValue_DISTANCE"), QString(" NM"));
        QCOMPARE(f.harness.text("planValue_ETE"), QString());
        QCOMPARE(f.harness.text("routeText"), QString("DCT"));
    }

    // A failed first load with a stored ID: the ID in the field, the message under it.
    void failedLoadOnOpeningOffersTheStoredId() {
        MemoryPreferencesStore preferences;
        preferences.setString(SimbriefService::pilotIdKey, "412087");
        SimbriefFixture f(preferences);
        f.server.setReply("GET", fetcherPath, Reply::json(503, "down"));
        f.open();
        f.waitForBody("entry");
        QCOMPARE(f.harness.text("pilotIdField"), QString("412087"));
        QCOMPARE(f.harness.text("pilotIdError"), QString("Failed to fetch OFP (HTTP 503)"));
    }

    void unreadableStoredIdOffersTheEntry() {
        MemoryPreferencesStore preferences;
        // Storing a list under the ID key makes it unreadable as a string: an error is logged, no
        // request goes out and the field stays empty.
        preferences.setStringList(SimbriefService::pilotIdKey, {"1", "2"});
        SimbriefFixture f(preferences);
        LogCapture log;
        f.open();
        f.waitForBody("entry");
        QCOMPARE(f.harness.text("pilotIdField"), QString());
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(log.contains("Error reading SimBrief Pilot ID: "));
    }

    void changePilotIdThenLoadReloadsTheSameId() {
        MemoryPreferencesStore preferences;
        preferences.setString(SimbriefService::pilotIdKey, "412087");
        SimbriefFixture f(preferences);
        f.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_kgs.json")));
        f.open();
        f.waitForBody("plan");
        f.scrollPlanToEnd();
        // The plan is scrolled to its end first so the change button can receive the click.
        QVERIFY(f.harness.click("changePilotIdButton"));
        QCOMPARE(f.screen->body(), QString("entry"));
        QCOMPARE(f.harness.text("pilotIdField"), QString("412087"));
        QVERIFY(!f.harness.item("pilotIdError"));
        // Back in entry, the field holds the stored ID, no error is shown and refresh is off.
        QVERIFY(!f.harness.item("refreshButton")->isEnabled());
        QVERIFY(f.harness.click("loadButton"));
        f.waitForBody("plan");
        // Two requests with the same ID: the one on opening, and the one after load.
        QCOMPARE(f.sentIds(), QStringList({"412087", "412087"}));
    }

    // Refresh loads again; a failed refresh keeps the plan on display.
    void refreshReloadsAndAFailureKeepsThePlan() {
        MemoryPreferencesStore preferences;
        preferences.setString(SimbriefService::pilotIdKey, "412087");
        SimbriefFixture f(preferences);
        // The queued replies are served first, in order, kilograms then pounds; once they are used
        // up, every later request gets the 500.
        f.server.queueReply("GET", fetcherPath, Reply::json(200, fixture("ofp_kgs.json")));
        f.server.queueReply("GET", fetcherPath, Reply::json(200, fixture("ofp_lbs.json")));
        f.server.setReply("GET", fetcherPath, Reply::json(500, "{}"));
        f.open();
        f.waitForBody("plan");
        QCOMPARE(f.harness.text("originIcao"), QString("EDDF"));
        QVERIFY(f.harness.click("refreshButton"));
        QTRY_COMPARE(f.harness.text("originIcao"), QString("KDFW"));
        QVERIFY(f.harness.click("refreshButton"));
        // Waits for the third request, the one answered with 500, then for the load to end.
        QTRY_COMPARE(f.server.requests().size(), 3);
        QTRY_VERIFY(!f.screen->isLoading());
        f.harness.settle(50);
        QCOMPARE(f.screen->body(), QString("plan"));
        QCOMPARE(f.harness.text("originIcao"), QString("KDFW"));
        // The failure stands above the kept plan, with the plan's time.
        QVERIFY(f.harness.item("planRefreshFailure"));
        QCOMPARE(f.harness.text("failureReason"), QString("Failed to fetch OFP (HTTP 500)"));
        // The age line gives the fetch time of the kept plan, not of the failed attempt.
        QCOMPARE(f.harness.text("planAge"), QString("PLAN FETCHED 14:32Z"));
        // A refresh under way keeps the plan on show as well.
        Reply slow = Reply::json(200, fixture("ofp_kgs.json"));
        // The 300 ms delay keeps the load running long enough for the checks right after the
        // click.
        slow.delayMs = 300;
        f.server.setReply("GET", fetcherPath, slow);
        // The retry button sits in the failure banner above the kept plan.
        QVERIFY(f.harness.click("retryButton"));
        QVERIFY(f.screen->isLoading());
        QCOMPARE(f.screen->body(), QString("plan"));
        QTRY_VERIFY(!f.screen->isLoading());
        QTRY_COMPARE(f.harness.text("originIcao"), QString("EDDF"));
        // The success removes the failure banner.
        QVERIFY(!f.harness.item("planRefreshFailure"));
    }

    // Closing the screen while a load runs: the late answer is dropped.
    void closingWhileLoadingLeavesOnlyTheStoredId() {
        MemoryPreferencesStore preferences;
        SimbriefFixture f(preferences);
        Reply slow = Reply::json(200, fixture("ofp_kgs.json"));
        // The 400 ms delay makes the answer arrive after the screen has closed.
        slow.delayMs = 400;
        f.server.setReply("GET", fetcherPath, slow);
        LogCapture log;
        f.open();
        f.waitForBody("entry");
        QVERIFY(f.harness.typeText("pilotIdField", "412087"));
        QVERIFY(f.harness.click("loadButton"));
        QCOMPARE(f.screen->body(), QString("loading"));
        // back() while the body is "loading"; settle(800) outlasts the delay so the late answer
        // reaches the client.
        f.screen->back();
        f.harness.settle(800);
        QCOMPARE(f.server.requests().size(), 1);
        // The ID was written when load was pressed, so it is kept though the plan never arrived.
        QCOMPARE(preferences.getString(SimbriefService::pilotIdKey), std::optional<QString>("412087"));
        // No log lines: the late answer is dropped quietly, with nothing written against a closed
        // screen.
        QCOMPARE(log.lines(), QStringList());

        // The next opening starts afresh from the stored ID.
        f.open();
        f.waitForBody("plan");
        QCOMPARE(f.sentIds(), QStringList({"412087", "412087"}));
    }

    // The Pilot ID typed in one run loads the plan in the next.
    void pilotIdSurvivesARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        {
            SqlitePreferencesStore preferences(path);
            SimbriefFixture f(preferences);
            f.server.setReply("GET", fetcherPath, Reply::json(500, "{}"));
            f.open();
            f.waitForBody("entry");
            // Leading blanks are trimmed before storing, so the next run sends and shows
            // "8675309".
            QVERIFY(f.harness.typeText("pilotIdField", "  8675309"));
            QVERIFY(f.harness.click("loadButton"));
            // Waiting for the error means the load, and the write of the ID, finished before the
            // store is closed.
            QTRY_VERIFY(f.screen->hasError());
        }
        SqlitePreferencesStore preferences(path);
        SimbriefFixture f(preferences);
        f.server.setReply("GET", fetcherPath, Reply::json(200, fixture("ofp_kgs.json")));
        f.open();
        f.waitForBody("plan");
        QCOMPARE(f.sentIds(), QStringList{"8675309"});
        QCOMPARE(f.screen->pilotIdInput(), QString("8675309"));
    }

    // Nothing lies beyond the right edge on a phone, however long the texts.
    void phoneLayoutHasNoSidewaysScrolling() {
        MemoryPreferencesStore preferences;
        // A 200-digit stored ID gives a long field text on a 360 by 740 phone-sized window.
        preferences.setString(SimbriefService::pilotIdKey, QString(200, '7'));
        ScreenHarness::Options options;
        options.size = QSize(360, 740);
        SimbriefFixture f(preferences, options);
        QByteArray plan = fixture("ofp_kgs.json");
        // Replaces the destination name in the fixture bytes with a much longer one to test
        // wrapping.
        plan.replace("Boston Logan International",
                     "General Edward Lawrence Logan International Airport Boston");
        // A 503 first, so the entry view shows the error line too while the widths are measured.
        f.server.setReply("GET", fetcherPath, Reply::json(503, "{}"));
        f.open();
        f.waitForBody("entry");
        QCOMPARE(f.sentIds(), QStringList{QString(200, '7')});
        QQuickItem* entry = f.harness.item("pilotIdView");
        // Content width equal to the view width means the view cannot scroll sideways.
        QCOMPARE(entry->property("contentWidth").toReal(), entry->width());
        for (const QString& name : QStringList{"pilotIdField", "pilotIdError", "loadButton", "pilotIdHint"}) {
            QQuickItem* item = f.harness.item(name);
            QVERIFY2(item, qPrintable(name));
            // Each item's box is mapped into the view's coordinates and must lie between 0 and the
            // view's width.
            const QRectF box = item->mapRectToItem(entry, QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(box.left() >= 0 && box.right() <= entry->width(), qPrintable(name));
        }

        f.server.setReply("GET", fetcherPath, Reply::json(200, plan));
        QVERIFY(f.harness.click("loadButton"));
        f.waitForBody("plan");
        QQuickItem* view = f.harness.item("planView");
        QCOMPARE(view->property("contentWidth").toReal(), view->width());
        for (const QString& name :
             QStringList{"originIcao", "destinationName", "routeText", "planValue_CALLSIGN", "planValue_TOW",
                         "changePilotIdButton"}) {
            QQuickItem* item = f.harness.item(name);
            QVERIFY2(item, qPrintable(name));
            const QRectF box = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(box.left() >= 0 && box.right() <= view->width(), qPrintable(name));
        }
    }

    // Start-up reads the stored Pilot ID into the app's service, and the tool
    // key opens this screen on that same service, with its switcher.
    void toolAndStartUpShareTheAppsService() {
        ScreenHarness harness;
        harness.preferences().setString(SimbriefService::pilotIdKey, "31337");
        // startupServicesOf gives the start-up steps for the harness's services; the SimBrief step
        // must exist and is run to completion here.
        const StartupServices services = startupServicesOf(harness.services());
        QVERIFY(services.initSimbriefService);
        runTask(services.initSimbriefService());

        harness.show(new MainMenuScreen(harness.state()));
        // createTool hands back a screen object, which the test itself deletes at the end.
        ScreenController* opened = harness.state().navigator().createTool("simbrief");
        auto* screen = qobject_cast<SimbriefScreen*>(opened);
        QVERIFY(screen);
        // The screen comes with a quick switcher, like other tool screens.
        QVERIFY(screen->switcher());
        // The ID on the app's shared service shows start-up read it into that same service.
        QCOMPARE(harness.services().simbrief->pilotId(), std::optional<QString>("31337"));
        delete opened;
    }
};

// QTEST_MAIN creates the application object and runs each private slot, with every _data slot
// feeding its test.
QTEST_MAIN(SimbriefScreenTest)
#include "tst_simbrief_screen.moc"
