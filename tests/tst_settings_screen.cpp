/*
 * Tests the settings screen shown over the main menu by SettingsFixture, which rebuilds the
 * harness with the account service and a tall window. For a pilot or an administrator, the fixture
 * restores a session from a canned profile before the screen is built. It also creates a download
 * manager and an update service aimed at the same local test server. Tests click named items, then
 * check texts, colours, stored preferences, the navigator's stack and request counts.
 */
#include "account_screen_fixture.h"
#include "data/services/download_manager.h"
#include "data/services/update_service.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/account/login_screen.h"
#include "screens/admin/admin_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/settings/settings_screen.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

enum class Account { SignedOut, Pilot, Administrator };

QByteArray profile(bool admin) {
    // Builds a verified user's profile reply whose is_admin flag follows the argument.
    return R"({"success":true,"user":{"id":7,"username":"Maverick","email":"pilot@example.com","is_admin":)" +
           QByteArray(admin ? "true" : "false") + R"(,"email_verified":true}})";
}

// An index listing three checklists; a successful connection test reports that count.
const QByteArray threeChecklists =
    R"({"server_name":"Test Server","version":"1.0","checklists":[)"
    R"({"id":"a320","aircraft":"Airbus A320","url":"/a320.json","version":"1.0"},)"
    R"({"id":"b738","aircraft":"Boeing 737-800","url":"/b738.json","version":"1.0"},)"
    R"({"id":"c172","aircraft":"Cessna 172","url":"/c172.json","version":"1.0"}]})";

// The settings screen over the main menu, with an account server and a
// checklist server on the local test server. The window is tall enough to
// show every section without scrolling.
struct SettingsFixture : AccountScreenFixture {
    // The checklist server address is stored here, apart from the harness preferences that the
    // toggles write to.
    MemoryPreferencesStore checklistPreferences;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC)};
    // Members are built in declaration order, so defaultUrl must come before the download manager
    // and update service that receive it.
    QString defaultUrl = account.server.baseUrl().toString() + "/checklists";
    DownloadManager downloads{account.http, checklistPreferences, clock, defaultUrl};
    UpdateService updates{account.http, checklistPreferences, defaultUrl};
    // A QPointer, so the test can tell whether the settings screen still exists after navigation.
    QPointer<SettingsScreen> screen;

    explicit SettingsFixture(Account who = Account::SignedOut) {
        // The base fixture's harness is destroyed first, then replaced by one that uses the
        // account service and an 800 by 2400 window.
        harness.reset();
        ScreenHarness::Options options;
        options.authService = &account.service;
        options.size = QSize(800, 2400);
        harness = std::make_unique<ScreenHarness>(options);
        // The profile reply must be set before restoreSession and init, so init loads the chosen
        // user.
        if (who != Account::SignedOut) {
            account.server.setReply("GET", "/api/profile.php",
                                    Reply::json(200, profile(who == Account::Administrator)));
            account.restoreSession();
            runTask(h().state().auth().init());
        }
        screen = new SettingsScreen(h().state(), downloads, updates);
        h().show(new MainMenuScreen(h().state()), screen);
    }

    ScreenController* top() { return h().state().navigator().top(); }
    QColor colour(const QString& objectName) {
        QQuickItem* found = h().item(objectName);
        return found ? found->property("color").value<QColor>() : QColor();
    }
    void enterUrl(const QString& text) {
        QQuickItem* field = h().item("urlField");
        QVERIFY(field);
        field->forceActiveFocus();
        // Selecting all and deleting empties the field, so the typed text replaces the current
        // address instead of being appended to it.
        QTest::keySequence(h().window(), QKeySequence::SelectAll);
        QTest::keyClick(h().window(), Qt::Key_Backspace);
        QVERIFY(h().typeText("urlField", text));
    }
    int indexRequests() const { return requestsTo("/checklists/index.json.php"); }
};

const QColor green("#00FF00");
const QColor amber("#FFAA00");

} // namespace

class SettingsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openedByTheGearWithoutQuickSwitcher() {
        SettingsFixture f;
        // createTool builds the screen outside the stack, so the test deletes it itself.
        QPointer<ScreenController> opened = f.h().state().navigator().createTool("settings");
        auto* settings = qobject_cast<SettingsScreen*>(opened);
        QVERIFY(settings);
        QVERIFY(!settings->switcher());
        // The airport data's origin and licence are named.
        const QString about = settings->aboutLines().join('\n');
        QVERIFY(about.contains("OurAirports"));
        QVERIFY(about.contains("ODbL 1.0"));
        delete opened;
    }

    void accountBlockFollowsTheSignedInUser_data() {
        QTest::addColumn<int>("who");
        // Each label also names the value item, as account_<label>Value.
        QTest::addColumn<QStringList>("rows"); // label=value
        QTest::addColumn<bool>("administration");
        QTest::newRow("signed out") << int(Account::SignedOut) << QStringList{"STATUS=NOT LOGGED IN"}
                                    << false;
        QTest::newRow("pilot") << int(Account::Pilot)
                               << QStringList{"LOGGED IN AS=MAVERICK", "EMAIL=pilot@example.com"} << false;
        QTest::newRow("administrator")
            << int(Account::Administrator) << QStringList{"LOGGED IN AS=MAVERICK", "EMAIL=pilot@example.com"}
            << true;
    }
    void accountBlockFollowsTheSignedInUser() {
        QFETCH(int, who);
        QFETCH(QStringList, rows);
        QFETCH(bool, administration);
        SettingsFixture f{Account(who)};
        for (const QString& row : rows) {
            const QString label = row.section('=', 0, 0);
            // section('=', 1) keeps everything after the first '=', so a value may itself contain
            // one.
            QCOMPARE(f.h().text("account_" + label + "Value"), row.section('=', 1));
        }
        const bool signedIn = Account(who) != Account::SignedOut;
        QCOMPARE(f.h().item("loginButton") != nullptr, !signedIn);
        QCOMPARE(f.h().item("logoutButton") != nullptr, signedIn);
        QCOMPARE(f.h().item("adminSection") != nullptr, administration);
        QCOMPARE(f.h().item("adminPanelButton") != nullptr, administration);
        // The first row's value is green when signed in and grey when signed out.
        QCOMPARE(f.colour("account_" + rows.first().section('=', 0, 0) + "Value"),
                 signedIn ? green : QColor("#666666"));
    }

    void signInButtonReplacesEveryScreenByTheLogin() {
        SettingsFixture f;
        QVERIFY(f.h().click("loginButton"));
        f.h().settle(50);
        // Depth 1: the login screen replaces both the menu and the settings screen.
        QCOMPARE(f.h().state().navigator().depth(), 1);
        QVERIFY(qobject_cast<LoginScreen*>(f.top()));
    }

    void adminPanelOpensOverTheSettings() {
        SettingsFixture f(Account::Administrator);
        QVERIFY(f.h().click("adminPanelButton"));
        // Depth 3: main menu, settings, and the admin screen pushed over them.
        QCOMPARE(f.h().state().navigator().depth(), 3);
        QVERIFY(qobject_cast<AdminScreen*>(f.top()));
    }

    void togglesFlipAndStoreTheirSetting_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("initial");
        QTest::newRow("challenge-response") << "challenge_response_mode" << true;
        QTest::newRow("skip warning") << "skip_warning" << true;
        QTest::newRow("night mode") << "night_mode" << false;
        QTest::newRow("haptic") << "haptic_enabled" << true;
        QTest::newRow("sound") << "sound_enabled" << true;
    }
    void togglesFlipAndStoreTheirSetting() {
        QFETCH(QString, key);
        QFETCH(bool, initial);
        SettingsFixture f;
        // Each toggle shows ON or OFF, writes the flipped value to the harness preferences when
        // clicked, and goes grey when off and green when on; a second click restores the initial
        // value.
        QCOMPARE(f.h().text("toggle_" + key + "State"), initial ? "ON" : "OFF");
        QVERIFY(f.h().click("toggle_" + key));
        QCOMPARE(f.h().preferences().getBool(key), std::optional<bool>(!initial));
        QCOMPARE(f.h().text("toggle_" + key + "State"), initial ? "OFF" : "ON");
        QCOMPARE(f.colour("toggle_" + key + "State"), initial ? QColor("#666666") : green);
        QVERIFY(f.h().click("toggle_" + key));
        QCOMPARE(f.h().preferences().getBool(key), std::optional<bool>(initial));
    }

    void nightModeRepaintsHeaderAndBackgroundOnly() {
        SettingsFixture f;
        QCOMPARE(f.colour("settingsPage"), QColor("#000000"));
        QVERIFY(f.h().click("toggle_night_mode"));
        // Only the page background changes; the colours of the sections' texts are checked to be
        // unchanged.
        QCOMPARE(f.colour("settingsPage"), QColor("#0A0000"));
        // The sections keep their day colours.
        QCOMPARE(f.colour("toggle_night_modeState"), green);
        QCOMPARE(f.colour("account_STATUSValue"), QColor("#666666"));
    }

    void saveStoresTheTrimmedAddress() {
        SettingsFixture f;
        // Blanks around the address are trimmed, while its trailing slash is kept.
        f.enterUrl("  https://charts.example.net/lists/ ");
        QVERIFY(f.h().click("saveButton"));
        QCOMPARE(f.downloads.serverUrl(), QString("https://charts.example.net/lists/"));
        QCOMPARE(f.checklistPreferences.getString("checklist_server_url"),
                 std::optional<QString>("https://charts.example.net/lists/"));
        QCOMPARE(f.h().text("serverStatus"), QString("URL SAVED"));
        QCOMPARE(f.colour("serverStatus"), green);
        QCOMPARE(f.h().text("currentUrl"), QString("https://charts.example.net/lists/"));
        // Saving makes no request to the index.
        QCOMPARE(f.indexRequests(), 0);
    }

    void connectionTestReportsTheServersAnswer_data() {
        QTest::addColumn<QString>("path"); // appended to the test server's address; empty: an empty field
        QTest::addColumn<QString>("message");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("indexRequests");
        QTest::newRow("three checklists") << "/checklists"
                                          << "CONNECTED: 3 CHECKLISTS FOUND" << green << 1;
        QTest::newRow("not found") << "/missing"
                                   << "ERROR: EXCEPTION: SERVER RETURNED 404" << amber << 0;
        QTest::newRow("empty field") << ""
                                     << "ENTER URL FIRST" << amber << 0;
    }
    void connectionTestReportsTheServersAnswer() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(QColor, colour);
        QFETCH(int, indexRequests);
        SettingsFixture f;
        Reply index = Reply::json(200, threeChecklists);
        // Delaying the reply keeps the test running long enough to see the "TESTING..." texts and
        // to click a second time.
        index.delayMs = 300;
        f.account.server.setReply("GET", "/checklists/index.json.php", index);
        // An empty path leaves the field empty, which must be refused locally with no request;
        // "/missing" has no reply set and ends in the 404 message.
        const QString url = path.isEmpty() ? QString() : f.account.server.baseUrl().toString() + path;
        f.enterUrl(url);
        QVERIFY(f.h().click("testButton"));
        if (path == "/checklists") {
            QCOMPARE(f.h().text("testButtonText"), QString("TESTING..."));
            QCOMPARE(f.h().text("serverStatus"), QString("TESTING CONNECTION..."));
            // No second test while one runs.
            QVERIFY(f.h().click("testButton"));
        }
        QTRY_COMPARE(f.h().text("serverStatus"), message);
        QCOMPARE(f.colour("serverStatus"), colour);
        QCOMPARE(f.h().text("testButtonText"), QString("TEST"));
        QCOMPARE(f.indexRequests(), indexRequests);
        // A test saves the address it tried.
        if (!path.isEmpty())
            QCOMPARE(f.checklistPreferences.getString("checklist_server_url"), std::optional<QString>(url));
    }

    void resetReturnsToTheDefaultServer() {
        SettingsFixture f;
        f.enterUrl("https://charts.example.net/lists");
        QVERIFY(f.h().click("saveButton"));
        // Reset restores the default in the download manager, the stored preference, the field and
        // the current-address label.
        QVERIFY(f.h().click("resetButton"));
        QCOMPARE(f.downloads.serverUrl(), f.defaultUrl);
        QCOMPARE(f.checklistPreferences.getString("checklist_server_url"),
                 std::optional<QString>(f.defaultUrl));
        QCOMPARE(f.h().item("urlField")->property("text").toString(), f.defaultUrl);
        QCOMPARE(f.h().text("currentUrl"), f.defaultUrl);
        QCOMPARE(f.h().text("serverStatus"), QString("RESET TO DEFAULT SERVER"));
        QCOMPARE(f.colour("serverStatus"), green);
    }

    void signOutAsksFirst_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("signedOut");
        // Three ways to answer the dialog; the backdrop is tapped at (5, 5), away from the dialog
        // box.
        QTest::newRow("cancel") << "confirmNo" << false;
        QTest::newRow("tap beside") << "confirmBackdrop" << false;
        QTest::newRow("confirm") << "confirmYes" << true;
    }
    void signOutAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(bool, signedOut);
        SettingsFixture f(Account::Pilot);
        QVERIFY(f.account.storedToken().has_value());
        QVERIFY(f.h().click("logoutButton"));
        QCOMPARE(f.h().text("confirmTitle"), QString("LOGOUT?"));
        QCOMPARE(f.h().text("confirmMessage"),
                 QString("You will need to log in again to access your account."));
        QCOMPARE(f.h().text("confirmNo"), QString("CANCEL"));
        QCOMPARE(f.h().text("confirmYes"), QString("LOGOUT"));
        if (answer == "confirmBackdrop")
            f.h().clickAt(QPointF(5, 5));
        else
            QVERIFY(f.h().click(answer));
        // The dialog must close after every answer.
        QTRY_VERIFY(!f.h().item("confirmDialog"));
        f.h().settle(50);
        QCOMPARE(f.h().state().auth().isLoggedIn(), !signedOut);
        // A confirmed sign-out removes both the stored token and the cached user; cancelling keeps
        // them.
        QCOMPARE(f.account.storedToken().has_value(), !signedOut);
        QCOMPARE(f.account.cachedUserText().has_value(), !signedOut);
        if (signedOut) {
            QCOMPARE(f.h().state().navigator().depth(), 1);
            QVERIFY(qobject_cast<LoginScreen*>(f.top()));
        } else {
            QCOMPARE(f.top(), f.screen.data());
            QVERIFY(f.h().item("logoutButton"));
        }
    }

    void checkForUpdatesOffersANewerBuild() {
        SettingsFixture f;
        // Fetches version.json next to the default checklist address; a newer build opens the
        // dialog with its version and build number.
        f.account.server.setReply(
            "GET", "/checklists/version.json",
            Reply::json(
                200, R"({"version":"1.6.0","build_number":12,"changelog":["Faster"],"is_critical":false})"));
        QVERIFY(f.h().click("checkUpdatesButton"));
        QTRY_VERIFY(f.h().item("updateDialog"));
        QCOMPARE(f.h().text("updateVersion"), QString("Version 1.6.0 (Build 12)"));
    }

    void serverFormatExampleIndentsTwoBlanksPerLevel() {
        SettingsFixture f;
        // The example must indent two blanks per nesting level, as this exact text shows.
        QCOMPARE(f.h().text("serverFormatExample"), QString("{\n"
                                                            "  \"server_name\": \"My Server\",\n"
                                                            "  \"version\": \"1.0\",\n"
                                                            "  \"checklists\": [\n"
                                                            "    {\n"
                                                            "      \"id\": \"a320\",\n"
                                                            "      \"aircraft\": \"Airbus A320\",\n"
                                                            "      \"url\": \"/a320.json\"\n"
                                                            "    }\n"
                                                            "  ]\n"
                                                            "}"));
    }
};

QTEST_MAIN(SettingsScreenTest)
#include "tst_settings_screen.moc"
