/*
 * Qt Test cases that drive the server-checklists download screen through a screen harness, a local
 * HTTP test server and a bundle of offline checklist services. Each test builds a DownloadFixture,
 * which serves an index and three checklist files, seeds two saved checklists, opens the screen
 * over the main menu and waits until loading and any busy card have finished. The test then clicks
 * or types, and checks the card model, the items drawn, the message bar, the stored preferences
 * and the requests the server received. Each data-driven case pairs a _data slot with its test
 * slot through QFETCH columns.
 */
#include "fakes.h"
#include "navigation/navigator.h"
#include "offline_checklists.h"
#include "screen_harness.h"
#include "screens/checklists/checklists_overview_screen.h"
#include "screens/checklists/download_screen.h"
#include "screens/checklists/home_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "test_http_server.h"
#include "theme/palette.h"
#include "wait_for.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

// The expected colour of positive states, such as OFFLINE READY and the saved-message background;
// the data rows use it for the night palette too.
const QColor green("#00FF00");

// The colour of a palette role a card row names; invalid for an unknown name.
QColor colourOfRole(const QVariant& name, bool night) {
    // The row holds the role as a QVariant name; an unknown name gives an empty optional, and so
    // an invalid QColor that never equals a real expected colour.
    const std::optional<PaletteRole> role = paletteRoleNamed(name.toString());
    return role ? paletteColor(*role, night) : QColor();
}

// Returns default harness options with only night mode set, so the fixture can build its harness
// with the right palette in the initialiser list.
ScreenHarness::Options nightOptions(bool night) {
    ScreenHarness::Options options;
    options.nightMode = night;
    return options;
}

// The server checklists screen over the main menu, against a local checklist
// server under "/checklists". Its index lists a320 at 1.1 (relative path),
// b738 at 1.0 (path with a leading slash) and c172 at 2.0 (a full address
// elsewhere on the server); a320 and b738 are saved at 1.0.
struct DownloadFixture {
    // Members are built in declaration order, so server and h exist before services reads
    // server.baseUrl() and takes h in the initialiser list; reordering them would hand services
    // unbuilt objects.
    TestHttpServer server;
    ScreenHarness h;
    // Supplies the downloads manager, provider, store and http client that the screen and the
    // assertions share, all pointed at the server's "/checklists" address.
    OfflineChecklists services;
    // A QPointer becomes null if the harness deletes the screen, instead of dangling.
    QPointer<DownloadScreen> screen;

    // Defaults to the day palette.
    explicit DownloadFixture(bool night = false)
        : h(nightOptions(night)), services(h, server.baseUrl().toString() + "/checklists") {
        serveIndex({entry("a320", "Airbus A320", "a320.json", "1.1"),
                    entry("b738", "Boeing 737-800", "/b738.json", "1.0"),
                    entry("c172", "Cessna 172", server.baseUrl().toString() + "/other/c172.json", "2.0")});
        // Each file is served at the path its index entry resolves to; every file carries its
        // index version, so saving any of them makes that card current.
        serveFile("/checklists/a320.json", "Airbus A320", 3, "1.1");
        serveFile("/checklists/b738.json", "Boeing 737-800", 2, "1.0");
        serveFile("/other/c172.json", "Cessna 172", 4, "2.0");
        // a320 is seeded behind its index version of 1.1 and b738 level with 1.0, so exactly one
        // update is pending at the start.
        services.save("a320", "Airbus A320", 3, "1.0", "1.0");
        services.save("b738", "Boeing 737-800", 2, "1.0", "1.0");
    }

    // Builds one index entry as JSON text; %2 is used twice, so the description is the aircraft
    // name plus " normal procedures". The arguments are inserted unescaped, so they must not
    // contain quotes or backslashes.
    static QByteArray entry(const QString& id, const QString& aircraft, const QString& url,
                            const QString& version) {
        return QString(R"({"id":"%1","aircraft":"%2","description":"%2 normal procedures","url":"%3",)"
                       R"("version":"%4"})")
            .arg(id, aircraft, url, version)
            .toUtf8();
    }
    // Replaces the index reply. Entries are comma-joined inside the checklists array, so an empty
    // list yields "[]". A nonzero delayMs holds the reply back, so a test can observe the loading
    // view.
    void serveIndex(const QList<QByteArray>& entries, int delayMs = 0) {
        Reply reply = Reply::json(200, R"({"server_name":"Test Server","version":"1.0","checklists":[)" +
                                           entries.join(',') + "]}");
        reply.delayMs = delayMs;
        server.setReply("GET", "/checklists/index.json.php", reply);
    }
    // count sets how many checklists the file holds; the view test reads back 4 for c172. Tests
    // call this again after construction to serve the same path with a delay.
    void serveFile(const QString& path, const QString& aircraft, int count, const QString& version,
                   int delayMs = 0) {
        Reply reply = Reply::json(200, OfflineChecklists::fileText(aircraft, count, version).toUtf8());
        reply.delayMs = delayMs;
        server.setReply("GET", path, reply);
    }

    // The main menu sits beneath the screen, so the navigator has a screen below it and pushes can
    // be measured by depth. The fixture keeps only a QPointer to the screen it passes to show.
    void open() {
        screen = new DownloadScreen(h.state(), services.downloads, services.provider);
        h.show(new MainMenuScreen(h.state()), screen);
    }
    // Polls up to 200 times, 20 ms apart (about four seconds), while the screen is loading or a
    // card is busy, then settles 50 ms more so the view catches up. It returns whether both
    // conditions cleared, so a hung request fails a QVERIFY instead of blocking the test.
    bool settled() {
        for (int i = 0; i < 200 && (screen->isLoading() || !screen->busyChecklistId().isEmpty()); ++i)
            h.settle(20);
        h.settle(50);
        return !screen->isLoading() && screen->busyChecklistId().isEmpty();
    }
    // Searches the card model linearly by id. A missing id returns a default-constructed row, so
    // field comparisons see empty values rather than crashing.
    ServerChecklistCardRow row(const QString& id) const {
        for (const ServerChecklistCardRow& card : screen->cards()->rows())
            if (card.checklistId == id)
                return card;
        return {};
    }
    // Returns -1 for a missing id; used to check that dataChanged names only the saved card's row.
    int rowIndex(const QString& id) const {
        const QList<ServerChecklistCardRow>& rows = screen->cards()->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].checklistId == id)
                return i;
        return -1;
    }
    // Names the save, update and remove buttons that exist for a card, in that order and
    // comma-joined. A correct card yields one name; two visible buttons would show as, for
    // example, "save,remove".
    QString shownActionOf(const QString& id) const {
        QStringList shown;
        for (const char* action : {"save", "update", "remove"})
            if (h.item(QString(action) + "Button_" + id))
                shown.append(action);
        return shown.join(',');
    }
    // Counts recorded requests with exactly this path; each bool comparison adds 0 or 1.
    int requestsTo(const QString& path) const {
        int count = 0;
        for (const TestHttpServer::Request& request : server.requests())
            count += request.path == path;
        return count;
    }
    // Reads the version the download manager stored under its version prefix; returns an empty
    // string when none is stored.
    QString storedVersion(const QString& id) const {
        return services.store.getString(DownloadManager::versionPrefix + id).value_or(QString());
    }
};

} // namespace

// Each private slot is a test case that QTest runs in order; a slot ending in _data supplies the
// rows for the slot of the same name.
class DownloadScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Covers three cards, each in the day and night palettes. An ONLINE card's outline differs
    // from its status colour, while the other two states share one colour for both.
    void cardsShowTheirStateOnThisDevice_data() {
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("statusColor");
        QTest::addColumn<QColor>("outline");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QColor>("localColor");
        // An invalid colour marks rows without a local version; the test skips the local-colour
        // check for these rows.
        const QColor none;
        QTest::newRow("saved behind the index")
            << false << "a320"
            << "UPDATE AVAILABLE" << QColor("#FFAA00") << QColor("#FFAA00") << "update"
            << "LOCAL: V1.0" << QColor("#FFAA00");
        QTest::newRow("saved and current") << false << "b738"
                                           << "OFFLINE READY" << green << green << "remove"
                                           << "LOCAL: V1.0" << green;
        QTest::newRow("online only") << false << "c172"
                                     << "ONLINE" << QColor("#AAAAAA") << QColor("#333333") << "save"
                                     << "" << none;
        QTest::newRow("saved behind, night")
            << true << "a320"
            << "UPDATE AVAILABLE" << QColor("#AA6600") << QColor("#AA6600") << "update"
            << "LOCAL: V1.0" << QColor("#AA6600");
        QTest::newRow("saved and current, night") << true << "b738"
                                                  << "OFFLINE READY" << green << green << "remove"
                                                  << "LOCAL: V1.0" << green;
        QTest::newRow("online only, night") << true << "c172"
                                            << "ONLINE" << QColor("#994444") << QColor("#331111") << "save"
                                            << "" << none;
    }

    // Checks that the model's text and roles and what is actually drawn agree, for both palettes.
    void cardsShowTheirStateOnThisDevice() {
        QFETCH(bool, night);
        QFETCH(QString, id);
        QFETCH(QString, status);
        QFETCH(QColor, statusColor);
        QFETCH(QColor, outline);
        QFETCH(QString, action);
        QFETCH(QString, local);
        QFETCH(QColor, localColor);
        DownloadFixture f(night);
        f.open();
        QVERIFY(f.settled());
        QCOMPARE(f.screen->body(), QString("cards"));
        QCOMPARE(f.h.text("serverName"), QString("SERVER: TEST SERVER"));
        // Only a320 is behind its index, so the count reads 1 whichever card the row checks.
        QCOMPARE(f.h.text("updateBannerText"), QString("1 UPDATE AVAILABLE"));

        const ServerChecklistCardRow card = f.row(id);
        QCOMPARE(card.statusText, status);
        QCOMPARE(colourOfRole(card.statusRole, night), statusColor);
        QCOMPARE(colourOfRole(card.outlineRole, night), outline);
        QCOMPARE(card.localVersion, local);
        if (localColor.isValid())
            QCOMPARE(colourOfRole(card.localVersionRole, night), localColor);

        // What the pilot sees: the state text and exactly one action after VIEW.
        QCOMPARE(f.h.text("status_" + id), status);
        const QQuickItem* statusText = f.h.item("status_" + id);
        QCOMPARE(statusText->property("color").value<QColor>(), statusColor);
        // The card's border is a grouped property object, so its colour is read through the
        // QObject the property returns.
        const QObject* border = f.h.item("serverCard_" + id)->property("border").value<QObject*>();
        QCOMPARE(border->property("color").value<QColor>(), outline);
        // VIEW is cyan in the night palette too; the night shades are only those named.
        const QQuickItem* view = f.h.item("viewButton_" + id);
        QVERIFY(view);
        QCOMPARE(view->property("border").value<QObject*>()->property("color").value<QColor>(),
                 QColor("#00FFFF"));
        QCOMPARE(f.shownActionOf(id), action);
    }

    void bannerCountsTheSavedFilesBehindTheIndex_data() {
        QTest::addColumn<QString>("a320Version");
        QTest::addColumn<QString>("b738Version");
        QTest::addColumn<QString>("banner");
        // With both index versions equal to the saved 1.0, the banner text is empty and its item
        // is not created.
        QTest::newRow("none") << "1.0"
                              << "1.0"
                              << "";
        QTest::newRow("one") << "1.1"
                             << "1.0"
                             << "1 UPDATE AVAILABLE";
        // Versions are compared as text: 1.00 is not 1.0.
        QTest::newRow("two") << "1.1"
                             << "1.00"
                             << "2 UPDATES AVAILABLE";
    }

    void bannerCountsTheSavedFilesBehindTheIndex() {
        QFETCH(QString, a320Version);
        QFETCH(QString, b738Version);
        QFETCH(QString, banner);
        DownloadFixture f;
        // Replaces the fixture index so c172 is absent; the saved versions stay at 1.0, so only
        // these two rows can count as updates.
        f.serveIndex({DownloadFixture::entry("a320", "Airbus A320", "a320.json", a320Version),
                      DownloadFixture::entry("b738", "Boeing 737-800", "/b738.json", b738Version)});
        f.open();
        QVERIFY(f.settled());
        QCOMPARE(f.screen->updateBanner(), banner);
        // The banner item must exist exactly when the banner text is non-empty.
        QCOMPARE(f.h.item("updateBanner") != nullptr, !banner.isEmpty());
        if (!banner.isEmpty())
            QCOMPARE(f.h.text("updateBannerText"), banner);
    }

    void savingStoresTheFileAndRepaintsOneCard_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("banner"); // afterwards
        // a320 stays behind the index while c172 is saved.
        QTest::newRow("save an online file") << "c172"
                                             << "saveButton_c172"
                                             << "CESSNA 172 SAVED FOR OFFLINE"
                                             << "LOCAL: V2.0"
                                             << "/other/c172.json"
                                             << "1 UPDATE AVAILABLE";
        QTest::newRow("update a saved file") << "a320"
                                             << "updateButton_a320"
                                             << "AIRBUS A320 SAVED FOR OFFLINE"
                                             << "LOCAL: V1.1"
                                             << "/checklists/a320.json"
                                             << "";
    }

    void savingStoresTheFileAndRepaintsOneCard() {
        QFETCH(QString, id);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QString, local);
        QFETCH(QString, path);
        QFETCH(QString, banner);
        DownloadFixture f;
        // The 300 ms reply delays keep the card busy long enough to see the spinner and the
        // progress bar.
        f.serveFile("/checklists/a320.json", "Airbus A320", 3, "1.1", 300);
        f.serveFile("/other/c172.json", "Cessna 172", 4, "2.0", 300);
        f.open();
        QVERIFY(f.settled());
        const int row = f.rowIndex(id);
        QVERIFY(row >= 0);

        // Every distinct status and fraction the screen went through.
        QList<QPair<QString, double>> progress{{f.screen->statusMessage(), f.screen->downloadProgress()}};
        connect(f.screen, &DownloadScreen::changed, this, [&] {
            const QPair<QString, double> now{f.screen->statusMessage(), f.screen->downloadProgress()};
            if (progress.last() != now)
                progress.append(now);
        });
        // The reset spy must stay empty, and the dataChanged spy must name only the saved row.
        QSignalSpy reset(f.screen->cards(), &QAbstractItemModel::modelReset);
        QSignalSpy repainted(f.screen->cards(), &QAbstractItemModel::dataChanged);

        QVERIFY(f.h.click(button));
        // While the file is on its way: a spinner instead of the buttons, and the bar.
        QCOMPARE(f.screen->busyChecklistId(), id);
        f.h.settle(50);
        QVERIFY(f.h.item("busySpinner_" + id));
        QVERIFY(f.h.item("saveProgress_" + id));
        QVERIFY(!f.h.item("viewButton_" + id));
        QVERIFY(f.settled());

        // The expected steps are DOWNLOADING plus the id at 0, PARSING DATA at 0.5, SAVING LOCALLY
        // at 0.8 and COMPLETE at 1.0.
        QCOMPARE(progress.mid(1), (QList<QPair<QString, double>>{{"DOWNLOADING " + id, 0.0},
                                                                 {"PARSING DATA", 0.5},
                                                                 {"SAVING LOCALLY", 0.8},
                                                                 {"COMPLETE", 1.0}}));
        // A save fetches the file exactly once.
        QCOMPARE(f.requestsTo(path), 1);
        QVERIFY(f.services.storedOrder().contains(id));
        QVERIFY(f.services.store.getString(DownloadManager::dataPrefix + id).has_value());
        QCOMPARE(f.row(id).statusText, QString("OFFLINE READY"));
        QCOMPARE(f.row(id).localVersion, local);
        QCOMPARE(colourOfRole(f.row(id).localVersionRole, false), green);
        QCOMPARE(f.shownActionOf(id), QString("remove"));
        QCOMPARE(f.screen->updateBanner(), banner);
        QCOMPARE(f.h.item("updateBanner") != nullptr, !banner.isEmpty());
        // Strips the "LOCAL: V" prefix from the shown text: for example, "LOCAL: V2.0" leaves
        // "2.0", which must equal the stored version.
        QCOMPARE(f.storedVersion(id), local.mid(QString("LOCAL: V").size()));
        QCOMPARE(f.h.text("messageBarText"), message);
        QCOMPARE(paletteColor(f.screen->messages()->background(), false), green);

        // Only the saved card repainted; the list was never rebuilt.
        QCOMPARE(reset.count(), 0);
        QVERIFY(!repainted.isEmpty());
        // Each dataChanged carries topLeft and bottomRight; both must be the saved card's row.
        for (const QList<QVariant>& change : repainted) {
            QCOMPARE(change[0].toModelIndex().row(), row);
            QCOMPARE(change[1].toModelIndex().row(), row);
        }

        // The message stays for four seconds, then goes (a loaded machine may
        // deliver the timer late, never early).
        f.h.settle(2500);
        QVERIFY(f.h.item("messageBar"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.h.item("messageBar"), 3000);
    }

    void failedSaveStoresNothing() {
        DownloadFixture f;
        // A 404 for the c172 file makes the save fail after the index has loaded normally.
        f.server.setReply("GET", "/other/c172.json", Reply::json(404, "{}"));
        f.open();
        QVERIFY(f.settled());
        QVERIFY(f.h.click("saveButton_c172"));
        QVERIFY(f.settled());
        // The message chains the manager's status code through the exception text.
        QCOMPARE(f.h.text("messageBarText"), QString("DOWNLOAD FAILED: Exception: Download failed: 404"));
        QCOMPARE(paletteColor(f.screen->messages()->background(), false), QColor("#FF0000"));
        // The saved order and the c172 data key are unchanged, and the card returns to ONLINE with
        // its SAVE button.
        QCOMPARE(f.services.storedOrder(), (QStringList{"a320", "b738"}));
        QVERIFY(!f.services.store.getString(DownloadManager::dataPrefix + "c172"));
        QCOMPARE(f.row("c172").statusText, QString("ONLINE"));
        QVERIFY(!f.row("c172").busy);
        QCOMPARE(f.shownActionOf("c172"), QString("save"));
    }

    // From the keyboard, SAVE hands over to the remove button once the file is
    // stored, and the remove button back to SAVE: Tab goes on from the same card.
    void theKeyboardStaysOnTheCardItActedOn() {
        DownloadFixture f;
        f.serveFile("/other/c172.json", "Cessna 172", 4, "2.0", 300);
        f.open();
        QVERIFY(f.settled());
        QQuickWindow* window = f.h.window();
        // Focus may rest on a child of the named button, so the check tests ancestry rather than
        // equality.
        const auto focusIn = [&](const QString& name) {
            QQuickItem* focused = window->activeFocusItem();
            QQuickItem* target = f.h.item(name);
            return focused && target && target->isAncestorOf(focused);
        };
        // Tabs up to 30 times to reach c172's SAVE; if it is never reached, the next check fails.
        for (int tabs = 0; tabs < 30 && !focusIn("saveButton_c172"); ++tabs)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(focusIn("saveButton_c172"));

        // Return activates SAVE. Once the file is stored, focus must land on the same card's
        // remove button.
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(f.settled());
        QCOMPARE(f.shownActionOf("c172"), QString("remove"));
        QTRY_VERIFY(focusIn("removeButton_c172"));

        // Space activates remove, which needs no download. Focus returns to SAVE, and Backtab then
        // lands on VIEW, showing the order of the buttons within the card.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(f.shownActionOf("c172"), QString("save"));
        QTRY_VERIFY(focusIn("saveButton_c172"));
        QTest::keyClick(window, Qt::Key_Backtab);
        QVERIFY(focusIn("viewButton_c172"));
    }

    void removingTurnsTheCardOnlineAtOnce() {
        DownloadFixture f;
        f.open();
        QVERIFY(f.settled());
        QVERIFY(f.h.click("removeButton_b738"));
        // Removal completes within a 50 ms settle, with no request to wait for.
        f.h.settle(50);
        QCOMPARE(f.row("b738").statusText, QString("ONLINE"));
        QVERIFY(f.row("b738").localVersion.isEmpty());
        QCOMPARE(f.shownActionOf("b738"), QString("save"));
        QCOMPARE(f.h.text("messageBarText"), QString("OFFLINE VERSION REMOVED"));
        // A removal message uses an amber background, unlike the green of a save.
        QCOMPARE(paletteColor(f.screen->messages()->background(), false), QColor("#FFAA00"));
        QCOMPARE(f.services.storedOrder(), QStringList{"a320"});
        QVERIFY(!f.services.store.getString(DownloadManager::dataPrefix + "b738"));
        // Nothing was asked of the server.
        QCOMPARE(f.requestsTo("/checklists/b738.json"), 0);
    }

    void removalTheStoreRefusesKeepsTheCardSaved() {
        DownloadFixture f;
        // The failing store is seeded with b738 as downloaded at 1.0; the expected message shows
        // that its write of the downloaded list fails.
        FailingPreferencesStore failing;
        failing.seed(DownloadManager::downloadedListKey, QStringList{"b738"});
        failing.seed(DownloadManager::versionPrefix + "b738", QString("1.0"));
        // This manager uses the fixture's http client, clock and server URL but the failing store.
        // The screen is built by hand rather than with open(), so it reads and writes that store.
        DownloadManager downloads(f.services.http, failing, f.h.clock(), f.services.downloads.serverUrl());
        f.screen = new DownloadScreen(f.h.state(), downloads, f.services.provider);
        f.h.show(new MainMenuScreen(f.h.state()), f.screen);
        QVERIFY(f.settled());

        QVERIFY(f.h.click("removeButton_b738"));
        f.h.settle(50);
        // The store's own error text is passed through into the message bar.
        QCOMPARE(
            f.h.text("messageBarText"),
            QString(
                "ERROR: Exception: Could not write preference \"downloaded_checklists\": disk I/O error"));
        QCOMPARE(paletteColor(f.screen->messages()->background(), false), QColor("#FF0000"));
        // Because the write failed, the card keeps its saved state and its remove button.
        QCOMPARE(f.row("b738").statusText, QString("OFFLINE READY"));
        QCOMPARE(f.shownActionOf("b738"), QString("remove"));
    }

    // A second action takes the busy card over; the first one ending does not
    // hand the second card its buttons back, nor move its bar.
    void anActionEndingLeavesTheCardThatTookOverBusy() {
        DownloadFixture f;
        // c172 answers after 300 ms and a320 after 1500 ms, so c172 finishes while a320 is still
        // busy.
        f.serveFile("/other/c172.json", "Cessna 172", 4, "2.0", 300);
        f.serveFile("/checklists/a320.json", "Airbus A320", 3, "1.1", 1500);
        f.open();
        QVERIFY(f.settled());
        QVERIFY(f.h.click("saveButton_c172"));
        // Clicking a second card while the first is pending makes the second card the busy one.
        QVERIFY(f.h.click("updateButton_a320"));
        QCOMPARE(f.screen->busyChecklistId(), QString("a320"));

        // QTRY waits up to its default five seconds for the c172 save to finish.
        QTRY_COMPARE(f.h.text("messageBarText"), QString("CESSNA 172 SAVED FOR OFFLINE"));
        QCOMPARE(f.screen->busyChecklistId(), QString("a320"));
        // The c172 steps must not move the bar of a320, which is still waiting.
        QCOMPARE(f.screen->downloadProgress(), 0.0);
        f.h.settle(50);
        QVERIFY(f.h.item("busySpinner_a320"));
        QVERIFY(!f.h.item("viewButton_a320"));
        QCOMPARE(f.row("c172").statusText, QString("OFFLINE READY"));

        QVERIFY(f.settled());
        QCOMPARE(f.h.text("messageBarText"), QString("AIRBUS A320 SAVED FOR OFFLINE"));
        QCOMPARE(f.row("a320").statusText, QString("OFFLINE READY"));
        // c172 is appended to the saved order; updating a320 keeps its place at the front.
        QCOMPARE(f.services.storedOrder(), (QStringList{"a320", "b738", "c172"}));
    }

    void failedIndexShowsTheErrorAndALoadCanRetry_data() {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QByteArray>("indexBody");
        QTest::addColumn<int>("indexStatus");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("button");
        // An empty serverUrl keeps the working address and breaks the index reply instead; a blank
        // " " address is set through the manager and the index is left alone.
        QTest::newRow("server error, retry")
            << "" << QByteArray("{}") << 500 << "CONNECTION ERROR\n\nException: Server returned 500"
            << "retryButton";
        QTest::newRow("no server address, refresh")
            << " " << QByteArray() << 200 << "CONNECTION ERROR\n\nException: Server URL not configured"
            << "refreshButton";
        QTest::newRow("index not JSON, retry")
            << "" << QByteArray("{not json") << 200
            << "CONNECTION ERROR\n\nException: The server sent an answer that could not be read"
            << "retryButton";
    }

    void failedIndexShowsTheErrorAndALoadCanRetry() {
        QFETCH(QString, serverUrl);
        QFETCH(QByteArray, indexBody);
        QFETCH(int, indexStatus);
        QFETCH(QString, error);
        QFETCH(QString, button);
        DownloadFixture f;
        // Remembers the working address so the retry can restore it.
        const QString workingUrl = f.services.downloads.serverUrl();
        if (!serverUrl.isEmpty())
            runTask(f.services.downloads.setServerUrl(serverUrl));
        else
            f.server.setReply("GET", "/checklists/index.json.php", Reply::json(indexStatus, indexBody));
        f.open();
        QVERIFY(f.settled());

        QCOMPARE(f.screen->body(), QString("error"));
        QVERIFY(f.h.item("errorView"));
        QVERIFY(!f.h.item("serverChecklistList"));
        QCOMPARE(f.screen->errorMessage(), error);
        QCOMPARE(f.h.text("errorText"), error);
        // The retry button is checked in every row, even rows that retry through refreshButton.
        QVERIFY(f.h.item("retryButton"));

        // The server comes back, slowly: the loading view shows first.
        runTask(f.services.downloads.setServerUrl(workingUrl));
        f.serveIndex({DownloadFixture::entry("c172", "Cessna 172", "c172.json", "2.0")}, 300);
        QVERIFY(f.h.click(button));
        // Checked immediately after the click, well before the delayed index arrives.
        QVERIFY(f.h.item("loadingView"));
        QVERIFY(!f.h.item("errorView"));
        QCOMPARE(f.h.text("loadingStatus"), QString("CONNECTING TO SERVER"));
        QVERIFY(f.settled());
        QCOMPARE(f.screen->body(), QString("cards"));
        QVERIFY(f.screen->errorMessage().isEmpty());
        // Only the one new entry is listed, replacing the earlier error.
        QCOMPARE(f.screen->cards()->count(), 1);
        QVERIFY(f.h.item("serverCard_c172"));
    }

    void emptyIndexSaysSo() {
        DownloadFixture f;
        // An empty entry list serves an empty checklists array, which must give the empty body and
        // still show the server name.
        f.serveIndex({});
        f.open();
        QVERIFY(f.settled());
        QCOMPARE(f.screen->body(), QString("empty"));
        QCOMPARE(f.h.text("noChecklists"), QString("NO CHECKLISTS AVAILABLE"));
        QCOMPARE(f.h.text("serverName"), QString("SERVER: TEST SERVER"));
    }

    void viewRegistersTheFetchedFileWithoutStoringIt() {
        DownloadFixture f;
        // The 200 ms delay lets the test see the card busy right after the click.
        f.serveFile("/other/c172.json", "Cessna 172", 4, "2.0", 200);
        f.open();
        QVERIFY(f.settled());
        // The depth before the click, so the test can count the screens VIEW pushes.
        const int depth = f.h.state().navigator().depth();
        QVERIFY(f.h.click("viewButton_c172"));
        QCOMPARE(f.screen->busyChecklistId(), QString("c172"));
        QVERIFY(f.settled());

        QCOMPARE(f.requestsTo("/other/c172.json"), 1);
        QVERIFY(f.services.provider.loadedChecklists().contains("c172"));
        // The provider holds all four checklists of the fetched file.
        QCOMPARE(f.services.provider.loadedChecklists().value("c172").size(), 4);
        // Viewing leaves the store untouched: the saved order and the c172 data key stay as they
        // were.
        QCOMPARE(f.services.storedOrder(), (QStringList{"a320", "b738"}));
        QVERIFY(!f.services.store.getString(DownloadManager::dataPrefix + "c172"));
        QCOMPARE(f.h.state().navigator().depth(), depth + 1);
        auto* overview = qobject_cast<ChecklistsOverviewScreen*>(f.h.state().navigator().top());
        QVERIFY(overview);
        // The overview shows the aircraft name in upper case.
        QCOMPARE(overview->aircraftName(), QString("CESSNA 172"));
        QVERIFY(f.screen->busyChecklistId().isEmpty());
        QVERIFY(!f.row("c172").busy);
    }

    void failedViewStaysWithAnError() {
        DownloadFixture f;
        f.server.setReply("GET", "/other/c172.json", Reply::json(404, "{}"));
        f.open();
        QVERIFY(f.settled());
        const int depth = f.h.state().navigator().depth();
        QVERIFY(f.h.click("viewButton_c172"));
        QVERIFY(f.settled());
        // The fetch failure is reported in red, no screen is pushed, nothing is registered, and
        // the VIEW button returns.
        QCOMPARE(f.h.text("messageBarText"), QString("ERROR: Exception: Fetch failed: 404"));
        QCOMPARE(paletteColor(f.screen->messages()->background(), false), QColor("#FF0000"));
        QCOMPARE(f.h.state().navigator().depth(), depth);
        QVERIFY(!f.services.provider.loadedChecklists().contains("c172"));
        QVERIFY(f.h.item("viewButton_c172"));
    }

    void homeOpensTheServerChecklists() {
        ScreenHarness h;
        // A plain harness and default services with no test server; this case checks only the
        // navigation from the home screen.
        OfflineChecklists services(h);
        auto* home = new HomeScreen(h.state(), services.downloads, services.provider);
        h.show(new MainMenuScreen(h.state()), home);
        // Settles 100 ms before looking up the card, so the home screen's items exist.
        h.settle(100);
        QVERIFY(h.click("serverChecklistsCard"));
        QVERIFY(qobject_cast<DownloadScreen*>(h.state().navigator().top()));
    }
};

// QTEST_MAIN supplies main and runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(DownloadScreenTest)
#include "tst_download_screen.moc"
