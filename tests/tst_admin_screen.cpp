/*
 * Tests the administrator panel: the pure formatting helpers in AdminFormat, then the AdminScreen
 * as a whole against a scripted test server. Each screen test builds an AdminFixture, which
 * scripts answers for the profile, user and log endpoints and signs an administrator in before
 * calling open(). The screen is then driven through the harness by object name or directly through
 * its methods. Checks are made on the rendered text, on the screen's list models and on the
 * requests the server recorded. The recorded requests show method, path, query, headers and body,
 * so each action's traffic can be counted and read back.
 */
#include "account_screen_fixture.h"
#include "data/admin/admin_format.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/admin/admin_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "theme/palette.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

// Own profile for the signed-in account; its id of 1 is what marks the first user card as the
// administrator's own.
const QByteArray ownProfile =
    R"({"success":true,"user":{"id":1,"username":"Maverick","email":"maverick@example.com","is_admin":true,)"
    R"("email_verified":true}})";

// Four users whose optional fields vary on purpose: email_verified appears as true, 1, the string
// "1" or not at all, and created_at and last_login are missing from some entries. The stats carry
// no admin count, and last_login is a 15-character value.
const QByteArray usersAnswer = R"({"success":true,
  "stats":{"total_users":12,"email_verified":8,"active_24h":5,"banned":1,"last_registration":"2026-03-05 11:47:30",
           "last_login":"2026-03-05 14:0"},
  "users":[
    {"id":1,"username":"Maverick","email":"maverick@example.com","is_admin":true,"is_banned":false,
     "email_verified":true,"created_at":"2025-11-02 09:14:00"},
    {"id":2,"username":"Goose","email":"goose@navy.mil","is_admin":true,"is_banned":false,"email_verified":1},
    {"id":3,"username":"Iceman","email":"iceman@example.com","is_admin":false,"is_banned":false},
    {"id":4,"username":"Hollywood","email":"wood@example.com","is_admin":false,"is_banned":true,
     "email_verified":"1","created_at":"2026-01-15","last_login":"2026-02-01 08:00:00"}],
  "recent_activity":[{"action":"login","actor_name":"Maverick","created_at":"2026-03-05 14:02:11"}]})";

// The total of 120 is reported separately from the two entries sent. The second entry has only an
// action, so the screen has to fill in the missing actor.
const QByteArray logsAnswer =
    R"({"success":true,"total":120,"logs":[{"action":"admin_ban","actor_name":"Maverick","target_name":"Hollywood",)"
    R"("details":"abuse","created_at":"2026-03-04 19:05:00"},{"action":"login"}]})";

// An administrator signed in, with the panel open over the main menu.
struct AdminFixture : AccountScreenFixture {
    // QPointer turns null once the screen is destroyed, which lets a test see when a closed panel
    // is finally deleted.
    QPointer<AdminScreen> admin;

    // The users answer can be replaced per test; the profile and log answers stay fixed. Auth is
    // initialised only after the token is written, so that init finds it and fetches the profile.
    explicit AdminFixture(const QByteArray& users = usersAnswer) {
        account.server.setReply("GET", "/api/profile.php", Reply::json(200, ownProfile));
        account.server.setReply("GET", "/api/admin_users.php", Reply::json(200, users));
        account.server.setReply("GET", "/api/admin_logs.php", Reply::json(200, logsAnswer));
        runTask(account.credentials.write(AuthService::tokenKey, "tok-admin"));
        runTask(h().state().auth().init());
    }

    // The admin screen is pushed over the main menu so that back() has somewhere to return to. The
    // initial load is awaited before settling so tests start from a loaded, or failed, state.
    void open() {
        admin = new AdminScreen(h().state());
        h().show(new MainMenuScreen(h().state()), admin);
        QTRY_VERIFY(!admin->isLoading());
        h().settle(50);
    }

    // Returns the body of the last matching request, because later matches overwrite earlier ones;
    // an empty array means no such request was made.
    QByteArray lastBody(const QByteArray& method, const QString& path) const {
        QByteArray body;
        for (const auto& request : account.server.requests())
            if (request.method == method && request.path == path)
                body = request.body;
        return body;
    }

    // Counts matching requests by adding the comparison result, which converts to 0 or 1.
    int requests(const QByteArray& method, const QString& path) const {
        int count = 0;
        for (const auto& request : account.server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
};

// Lists the usernames in the users model in row order, which is the order of any active search
// filter.
QStringList usernames(AdminScreen& admin) {
    QStringList names;
    for (const AdminUserRow& card : admin.users()->rows())
        names.append(card.username);
    return names;
}

// Lists the labels of the action buttons currently offered in the user sheet.
QStringList buttonLabels(AdminScreen& admin) {
    QStringList labels;
    for (const AdminSheetButtonRow& button : admin.sheetButtons()->rows())
        labels.append(button.label);
    return labels;
}

} // namespace

class AdminScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The timestamp form keeps the first 16 characters, and the date form keeps the first 10. A
    // value of 10 to 15 characters gives its first 10 for both, a shorter string is returned
    // unchanged, and a number is shown as its JSON text. Missing and null both give N/A.
    void formatsTimes_data() {
        // An empty value stands for a missing key, not for an empty string.
        QTest::addColumn<QByteArray>("value"); // JSON, empty: missing
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("date");
        QTest::newRow("missing") << QByteArray() << "N/A"
                                 << "N/A";
        QTest::newRow("null") << QByteArray("null") << "N/A"
                              << "N/A";
        QTest::newRow("with seconds") << QByteArray(R"("2026-03-05 14:02:11")") << "2026-03-05 14:02"
                                      << "2026-03-05";
        QTest::newRow("sixteen") << QByteArray(R"("2026-03-05 14:02")") << "2026-03-05 14:02"
                                 << "2026-03-05";
        QTest::newRow("twelve") << QByteArray(R"("2026-03-05 1")") << "2026-03-05"
                                << "2026-03-05";
        QTest::newRow("ten") << QByteArray(R"("2026-03-05")") << "2026-03-05"
                             << "2026-03-05";
        QTest::newRow("short") << QByteArray(R"("today")") << "today"
                               << "today";
        QTest::newRow("a number") << QByteArray("1700000000") << "1700000000"
                                  << "1700000000";
    }
    void formatsTimes() {
        QFETCH(QByteArray, value);
        QFETCH(QString, timestamp);
        QFETCH(QString, date);
        // For the missing row the object has no "t" key at all, so member() looks up an absent key
        // rather than a null value.
        const Json parsed = value.isEmpty() ? Json::object() : Json{{"t", Json::parse(value.toStdString())}};
        const Json* member = AdminFormat::member(parsed, "t");
        QCOMPARE(AdminFormat::formatTimestamp(member), timestamp);
        QCOMPARE(AdminFormat::formatDate(member), date);
    }

    // Only the exact action "login" is green, so "login_failed" falls through to cyan. Anything
    // starting with "admin_" is red, even "admin_login", and unknown or empty actions are cyan.
    void coloursActivityByAction_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("colour");
        QTest::newRow("admin prefix") << "admin_ban"
                                      << "red";
        QTest::newRow("admin login") << "admin_login"
                                     << "red";
        QTest::newRow("login") << "login"
                               << "green";
        QTest::newRow("login prefix only") << "login_failed"
                                           << "cyan";
        QTest::newRow("register") << "register"
                                  << "cyan";
        QTest::newRow("verify") << "verify_email"
                                << "amber";
        QTest::newRow("reset") << "reset_password"
                               << "amber";
        QTest::newRow("other") << "logout"
                               << "cyan";
        QTest::newRow("missing") << ""
                                 << "cyan";
    }
    void coloursActivityByAction() {
        QFETCH(QString, action);
        QFETCH(QString, colour);
        QCOMPARE(AdminFormat::logActionColor(action), colour);
    }

    // The verified share is computed from the stats, e.g. 8 of 12 users gives 66.7%. ADMINS shows
    // 0 although two listed users are administrators, because the counts come from the stats
    // object and are not tallied from the users.
    void overviewShowsStatisticsAndTimes() {
        AdminFixture f;
        f.open();
        QCOMPARE(f.h().text("quickStat_USERS"), QString("12"));
        QCOMPARE(f.h().text("quickStat_ONLINE 24H"), QString("5"));
        QCOMPARE(f.h().text("quickStat_BANNED"), QString("1"));
        QCOMPARE(f.h().text("stat_VERIFIED"), QString("8 (66.7%)"));
        QCOMPARE(f.h().text("stat_ADMINS"), QString("0"));
        QCOMPARE(f.h().text("stat_LAST REGISTRATION"), QString("2026-03-05 11:47"));
        // The 15-character last_login in usersAnswer is cut back to its date part.
        QCOMPARE(f.h().text("stat_LAST LOGIN"), QString("2026-03-05"));
        QCOMPARE(f.requests("GET", "/api/admin_users.php"), 1);
        // The last request is the users load, and it must carry the token the fixture stored.
        QCOMPARE(f.account.server.requests().last().header("Authorization"), QByteArray("Bearer tok-admin"));
    }

    // Any JSON type in stats is shown as its text, and a missing or null count shows as 0. The
    // percentage is computed only when both counts are numbers: "real total" gives 1 of 4.0, so
    // 25.0%, while text or null counts give 0.0%.
    void statisticsOfAnyTypeShowAsText_data() {
        QTest::addColumn<QByteArray>("stats"); // empty: no "stats" at all
        QTest::addColumn<QString>("users");
        QTest::addColumn<QString>("verified");
        QTest::addColumn<QString>("lastLogin");
        QTest::newRow("missing") << QByteArray() << "0"
                                 << "0 (0.0%)"
                                 << "N/A";
        QTest::newRow("text counts") << QByteArray(R"({"total_users":"12","email_verified":"6"})") << "12"
                                     << "6 (0.0%)"
                                     << "N/A";
        QTest::newRow("null and real") << QByteArray(R"({"total_users":null,"email_verified":2.5})") << "0"
                                       << "2.5 (0.0%)"
                                       << "N/A";
        QTest::newRow("object, array, boolean")
            << QByteArray(R"({"total_users":{"n":1},"email_verified":[1],"last_login":true})") << R"({"n":1})"
            << "[1] (0.0%)"
            << "true";
        QTest::newRow("real total") << QByteArray(R"({"total_users":4.0,"email_verified":1})") << "4.0"
                                    << "1 (25.0%)"
                                    << "N/A";
    }
    void statisticsOfAnyTypeShowAsText() {
        QFETCH(QByteArray, stats);
        QFETCH(QString, users);
        QFETCH(QString, verified);
        QFETCH(QString, lastLogin);
        // An empty stats row sends an answer with no stats key, so every figure takes its default.
        AdminFixture f(stats.isEmpty() ? QByteArray(R"({"success":true})")
                                       : R"({"success":true,"stats":)" + stats + "}");
        f.open();
        QVERIFY(!f.admin->hasError());
        QCOMPARE(f.h().text("quickStat_USERS"), users);
        QCOMPARE(f.h().text("stat_TOTAL USERS"), users);
        QCOMPARE(f.h().text("stat_VERIFIED"), verified);
        QCOMPARE(f.h().text("stat_LAST LOGIN"), lastLogin);
        QCOMPARE(f.h().text("stat_NEW (7D)"), QString("0"));
    }

    // Search lower-cases what is typed and keeps users whose name or email contains it. Matches
    // stay in the order the server sent them.
    void searchMatchesNameOrAddressInServerOrder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("nothing typed") << "" << QStringList{"Maverick", "Goose", "Iceman", "Hollywood"};
        QTest::newRow("capitals match lower-case names") << "GOOSE" << QStringList{"Goose"};
        QTest::newRow("part of an address")
            << "example.com" << QStringList{"Maverick", "Iceman", "Hollywood"};
        QTest::newRow("inside an address") << "navy" << QStringList{"Goose"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void searchMatchesNameOrAddressInServerOrder() {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        AdminFixture f;
        f.open();
        QVERIFY(f.h().click("tab_USERS"));
        QVERIFY(f.h().typeText("userSearchField", typed));
        QCOMPARE(f.admin->userSearch(), typed.toLower());
        QCOMPARE(f.h().text("userSearchField"), typed);
        QCOMPARE(usernames(*f.admin), listed);
        // With nothing typed, neither the match count nor the clear button is checked.
        if (typed.isEmpty())
            return;
        QCOMPARE(f.h().text("matchCount"), QString::number(listed.size()));
        QVERIFY(f.h().click("clearSearch"));
        // Clearing restores all four users, empties the field and removes the match counter.
        QCOMPARE(f.admin->users()->count(), 4);
        QCOMPARE(f.h().text("userSearchField"), QString());
        QVERIFY(!f.h().item("matchCount"));
    }

    // Card order follows the server, so the first card is id 1, the signed-in account.
    // Registration shows only the date part of created_at, and a missing last_login shows N/A.
    void cardsCarryBadgesAndMarkTheOwnAccount() {
        AdminFixture f;
        f.open();
        const QList<AdminUserRow> cards = f.admin->users()->rows();
        QCOMPARE(cards.size(), 4);
        QVERIFY(cards[0].isSelf);
        QVERIFY(!cards[1].isSelf);
        QVERIFY(cards[1].isAdmin);
        QVERIFY(cards[3].isBanned);
        // true or 1 is verified; "1" (a string) is not.
        QVERIFY(cards[0].verified);
        QVERIFY(cards[1].verified);
        QVERIFY(!cards[3].verified);
        QCOMPARE(cards[0].registered, QString("2025-11-02"));
        QCOMPARE(cards[1].lastLogin, QString("N/A"));
        QVERIFY(f.h().click("tab_USERS"));
        QVERIFY(f.h().item("youBadge"));
    }

    // The sheet for the administrator's own card shows the raw created_at in its details and
    // offers no buttons. This stops an administrator from demoting, banning or deleting their own
    // account.
    void ownCardOpensDetailsWithoutActions() {
        AdminFixture f;
        f.open();
        QVERIFY(f.h().click("tab_USERS"));
        QVERIFY(f.h().click("userCard_0"));
        QCOMPARE(f.h().text("sheetUsername"), QString("Maverick"));
        QCOMPARE(f.h().text("sheetDetails"), QString("ID: 1  |  Joined: 2025-11-02 09:14:00"));
        QVERIFY(buttonLabels(*f.admin).isEmpty());
        QVERIFY(!f.h().item("sheetAction_delete"));
        QVERIFY(!f.h().item("sheetAction_set_admin"));
    }

    // The first button toggles admin and the second toggles ban, each chosen from the card's
    // current state; delete is always offered last.
    void otherCardsOfferActionsByState_data() {
        QTest::addColumn<int>("card");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("administrator") << 1 << QStringList{"REMOVE ADMIN", "BAN USER", "DELETE USER"};
        QTest::newRow("plain user") << 2 << QStringList{"SET ADMIN", "BAN USER", "DELETE USER"};
        QTest::newRow("banned user") << 3 << QStringList{"SET ADMIN", "UNBAN", "DELETE USER"};
    }
    void otherCardsOfferActionsByState() {
        QFETCH(int, card);
        QFETCH(QStringList, labels);
        AdminFixture f;
        f.open();
        // Calling selectTab(1) directly is the same as tapping the USERS tab.
        f.admin->selectTab(1);
        f.admin->openUserActions(card);
        QCOMPARE(buttonLabels(*f.admin), labels);
    }

    // Card index 2 is the user with id 3, which is why the body names user_id 3.
    void userActionIsSentThenTheListReloads() {
        AdminFixture f;
        f.account.server.setReply("POST", "/api/admin_users.php", Reply::json(200, R"({"success":true})"));
        f.open();
        QVERIFY(f.h().click("tab_USERS"));
        QVERIFY(f.h().click("userCard_2"));
        QVERIFY(f.h().click("sheetAction_ban"));
        // The sheet closes and clears at once, before the POST is answered.
        QVERIFY(!f.admin->sheetOpen());
        QCOMPARE(f.admin->sheetUsername(), QString());
        QVERIFY(buttonLabels(*f.admin).isEmpty());
        QTRY_COMPARE(f.requests("GET", "/api/admin_users.php"), 2);
        QCOMPARE(f.requests("POST", "/api/admin_users.php"), 1);
        QCOMPARE(f.lastBody("POST", "/api/admin_users.php"), QByteArray(R"({"user_id":3,"action":"ban"})"));
        // The reload lands before the test ends: a request still under way when
        // the client goes away would leave its unfinished work behind.
        QTRY_VERIFY(!f.admin->isLoading());
        // A successful action shows no message bar; the reloaded list is the only feedback.
        QVERIFY(!f.admin->messages()->isVisible());
    }

    // A rejected action shows the server's error text on a red bar. The list is not reloaded, so
    // there is still only the initial GET and all four rows remain.
    void failedUserActionShowsRedBarAndKeepsTheList() {
        AdminFixture f;
        f.account.server.setReply("POST", "/api/admin_users.php",
                                  Reply::json(403, R"({"success":false,"error":"Admin access required"})"));
        f.open();
        f.admin->selectTab(1);
        f.admin->openUserActions(1);
        f.admin->runSheetAction("remove_admin");
        QTRY_VERIFY(f.admin->messages()->isVisible());
        QCOMPARE(f.admin->messages()->text(), QString("Admin access required"));
        QCOMPARE(paletteColor(f.admin->messages()->background(), false), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(f.requests("GET", "/api/admin_users.php"), 1);
        QCOMPARE(f.admin->users()->count(), 4);
    }

    // Cancelling and tapping outside the dialog must both close it without sending anything.
    void deletionWaitsForConfirmation_data() {
        QTest::addColumn<QString>("answer"); // the control tapped in the dialog
        QTest::addColumn<bool>("deleted");
        QTest::newRow("cancel") << "confirmNo" << false;
        QTest::newRow("tap beside the dialog") << "" << false;
        QTest::newRow("confirm") << "confirmYes" << true;
    }
    void deletionWaitsForConfirmation() {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        AdminFixture f;
        f.account.server.setReply("DELETE", "/api/admin_users.php", Reply::json(200, R"({"success":true})"));
        f.open();
        QVERIFY(f.h().click("tab_USERS"));
        QVERIFY(f.h().click("userCard_3"));
        QVERIFY(f.h().click("sheetAction_delete"));
        // Delete does not act directly; it opens the navigator's shared confirmation dialog.
        const ConfirmDialog* question = f.h().state().navigator().confirmDialog();
        QVERIFY(question->isOpen());
        QCOMPARE(f.h().text("confirmTitle"), QString("DELETE USER?"));
        QCOMPARE(f.h().text("confirmMessage"), QString("This action cannot be undone."));
        QCOMPARE(f.h().text("confirmNo"), QString("CANCEL"));
        QCOMPARE(f.h().text("confirmYes"), QString("CONFIRM"));
        if (answer.isEmpty())
            f.h().clickAt(QPointF(4, 4));
        else
            QVERIFY(f.h().click(answer));
        QVERIFY(!question->isOpen());
        // Gives a confirmed DELETE time to finish and trigger the reload before counting requests.
        f.h().settle(300);

        QCOMPARE(f.requests("DELETE", "/api/admin_users.php"), deleted ? 1 : 0);
        QCOMPARE(f.requests("GET", "/api/admin_users.php"), deleted ? 2 : 1);
        QCOMPARE(f.admin->messages()->isVisible(), deleted);
        if (deleted) {
            // Card index 3 is user id 4; a DELETE body carries only the id, with no action field.
            QCOMPARE(f.lastBody("DELETE", "/api/admin_users.php"), QByteArray(R"({"user_id":4})"));
            QCOMPARE(f.h().text("messageBarText"), QString("User deleted"));
            QCOMPARE(paletteColor(f.admin->messages()->background(), false), QColor(0x00, 0xFF, 0x00));
        }
    }

    // The log is not fetched with the overview; it is fetched the first time the ACTIVITY tab is
    // chosen, and leaving and returning does not fetch it again. The first page asks for 50
    // entries from offset 0.
    void activityLoadsOnFirstSelectionOnly() {
        AdminFixture f;
        f.open();
        QCOMPARE(f.requests("GET", "/api/admin_logs.php"), 0);
        QVERIFY(f.h().click("tab_ACTIVITY"));
        QTRY_VERIFY(f.admin->logsLoaded());
        f.h().settle(50);
        QVERIFY(f.h().click("tab_OVERVIEW"));
        QVERIFY(f.h().click("tab_ACTIVITY"));
        f.h().settle(100);
        QCOMPARE(f.requests("GET", "/api/admin_logs.php"), 1);
        QCOMPARE(f.account.server.requests().last().rawQuery, QString("limit=50&offset=0"));
        QCOMPARE(f.h().text("logsTotal"), QString("120 ENTRIES"));
        const QList<AdminActivityRow> entries = f.admin->logs()->rows();
        QCOMPARE(entries.size(), 2);
        // The action is shown upper-cased, while its colour is taken from the lower-case action.
        QCOMPARE(entries[0].action, QString("ADMIN_BAN"));
        QCOMPARE(entries[0].color, QString("red"));
        QCOMPARE(entries[1].actor, QString("Unknown"));

        // Refresh reloads both once the log has been loaded.
        QVERIFY(f.h().click("refreshButton"));
        // Refresh reloads the users and, because the log has already been loaded, the log as well.
        QTRY_COMPARE(f.requests("GET", "/api/admin_logs.php"), 2);
        QTRY_COMPARE(f.requests("GET", "/api/admin_users.php"), 2);
    }

    void filterChipReloadsTheLogAndFailuresKeepEntries() {
        AdminFixture f;
        f.open();
        f.admin->selectTab(2);
        QTRY_VERIFY(f.admin->logsLoaded());
        f.h().settle(50);
        QVERIFY(f.h().click("filter_LOGIN"));
        QTRY_VERIFY(f.admin->logsLoaded());
        // A filter chip adds its action to the query and reloads from offset 0.
        QCOMPARE(f.account.server.requests().last().rawQuery, QString("limit=50&offset=0&action=login"));

        f.account.server.setReply("GET", "/api/admin_logs.php",
                                  Reply::json(500, R"({"success":false,"error":"Database unavailable"})"));
        // This reload fails with a 500 error and an error message.
        QVERIFY(f.h().click("filter_ADMIN"));
        QTRY_VERIFY(!f.admin->logsLoading());
        f.h().settle(50);
        // The chosen filter and the selected chip switch to ADMIN even though the load failed. The
        // log is marked not loaded, yet the two earlier entries are kept and the server's error
        // goes to the message bar.
        QCOMPARE(f.admin->logFilter(), QString("admin"));
        QVERIFY(!f.admin->logsLoaded());
        QCOMPARE(f.admin->logs()->count(), 2);
        QCOMPARE(f.h().text("messageBarText"), QString("Database unavailable"));
        QVERIFY(f.admin->filterChips()->rows()[3].selected);
    }

    // A failed initial load replaces the tabs with an error view showing the server's message.
    // Retry loads again and brings the tabs back once the load succeeds.
    void failedLoadShowsErrorViewAndRetries() {
        AdminFixture f;
        f.account.server.setReply("GET", "/api/admin_users.php",
                                  Reply::json(403, R"({"success":false,"error":"Admin access required"})"));
        f.open();
        QCOMPARE(f.h().text("errorMessage"), QString("Admin access required"));
        QVERIFY(!f.h().item("overviewTab"));
        f.account.server.setReply("GET", "/api/admin_users.php", Reply::json(200, usersAnswer));
        QVERIFY(f.h().click("retryButton"));
        QTRY_VERIFY(!f.admin->hasError() && !f.admin->isLoading());
        f.h().settle(50);
        QVERIFY(f.h().item("overviewTab"));
    }

    // A refresh after an action changes the one card that changed; the list
    // stays where the administrator scrolled it.
    void actionKeepsTheScrolledListInPlace() {
        // Builds an answer with 60 users, enough to scroll. Only id 1 is an administrator, and
        // only the user with bannedId is banned; bannedId 0 bans nobody.
        auto usersWith = [](int bannedId) {
            QByteArray users = R"({"success":true,"stats":{},"recent_activity":[],"users":[)";
            for (int id = 1; id <= 60; ++id) {
                users += QStringLiteral(R"(%1{"id":%2,"username":"Pilot%2","email":"p%2@example.com",)"
                                        R"("is_admin":%3,"is_banned":%4})")
                             .arg(id == 1 ? "" : ",")
                             .arg(id)
                             .arg(id == 1 ? "true" : "false", id == bannedId ? "true" : "false")
                             .toUtf8();
            }
            return users + "]}";
        };
        AdminFixture f(usersWith(0));
        f.account.server.setReply("POST", "/api/admin_users.php", Reply::json(200, R"({"success":true})"));
        f.open();
        QVERIFY(f.h().click("tab_USERS"));
        auto* list = f.h().item("userList");
        QVERIFY(list);
        // Scrolls well down the list, so any reset of the model would show up as a jump.
        list->setProperty("contentY", 2000.0);
        f.h().settle(100);
        const double scrolled = list->property("contentY").toDouble();
        QVERIFY(scrolled > 1000);

        // The reload after the action returns the same users with id 40 banned.
        f.account.server.setReply("GET", "/api/admin_users.php", Reply::json(200, usersWith(40)));
        QSignalSpy reset(f.admin->users(), &QAbstractItemModel::modelReset);
        QSignalSpy repainted(f.admin->users(), &QAbstractItemModel::dataChanged);
        // Row 39 is id 40, because ids start at 1.
        f.admin->openUserActions(39);
        f.h().settle(50);
        QCOMPARE(f.h().text("sheetUsername"), QString("Pilot40"));
        QVERIFY(f.h().click("sheetAction_ban"));
        QTRY_COMPARE(f.requests("POST", "/api/admin_users.php"), 1);
        QTRY_COMPARE(f.requests("GET", "/api/admin_users.php"), 2);
        QTRY_VERIFY(f.admin->users()->rows().at(39).isBanned);
        f.h().settle(100);
        QCOMPARE(list->property("contentY").toDouble(), scrolled);
        QCOMPARE(f.admin->users()->count(), 60);
        // The reload is merged into the existing rows. There is no model reset, and a single
        // dataChanged covers only row 39, so the scroll position survives.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(repainted.count(), 1);
        QCOMPARE(repainted[0][0].toModelIndex().row(), 39);
    }

    // The users answer is delayed by a second, so back() is called while the first load is still
    // under way.
    void resultsAfterClosingAreDropped() {
        AdminFixture f;
        Reply slow = Reply::json(200, usersAnswer);
        slow.delayMs = 1000;
        f.account.server.setReply("GET", "/api/admin_users.php", slow);
        f.admin = new AdminScreen(f.h().state());
        f.h().show(new MainMenuScreen(f.h().state()), f.admin);
        QVERIFY(f.admin->isLoading());
        f.admin->back();
        // Depth 1 means the admin screen was popped and only the main menu remains.
        QCOMPARE(f.h().state().navigator().depth(), 1);
        // The answer arrives while the closed panel is still kept for its fade.
        f.h().settle(800);
        QVERIFY(f.admin);
        QCOMPARE(f.requests("GET", "/api/admin_users.php"), 1);
        // Once closed, the screen takes no result: it stays empty and still reports loading, and
        // no retry is sent.
        QCOMPARE(f.admin->users()->count(), 0);
        QVERIFY(f.admin->isLoading());
        f.h().settle(1500);
        // After the fade the screen has been destroyed, which clears the QPointer.
        QVERIFY(!f.admin);
    }
};

QTEST_MAIN(AdminScreenTest)
#include "tst_admin_screen.moc"
