// The administration calls: access rules, statistics, user actions, deletion, activity log.
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

#include <set>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

// Seconds in one day: 86,400.
constexpr std::int64_t day = 24 * 3600;

// Posts one user action (ban, unban, set_admin, remove_admin) for the given user with the caller's
// token.
ApiResponse userAction(TestServer& server, const std::string& token, std::int64_t userId,
                       const std::string& action) {
    return server.api().post("/api/admin_users.php", {{"user_id", userId}, {"action", action}}, token);
}

// Finds the user with the given id in an overview's users array. If none matches it returns a null
// json, which the deletion test checks with is_null().
json userEntry(const ApiResponse& overview, std::int64_t id) {
    for (const auto& user : overview.body["users"]) {
        if (user["id"].get<std::int64_t>() == id) {
            return user;
        }
    }
    return json();
}

// The query is appended as given, so callers must percent-encode it themselves, as "%25" does for
// a percent sign.
ApiResponse logs(TestServer& server, const std::string& token, const std::string& query) {
    return server.api().get("/api/admin_logs.php?" + query, token);
}

// Collects action names in the order the server lists them, which the filter test compares
// directly.
std::vector<std::string> actionsOf(const ApiResponse& answer) {
    std::vector<std::string> actions;
    for (const auto& entry : answer.body["logs"]) {
        actions.push_back(entry["action"].get<std::string>());
    }
    return actions;
}

} // namespace

class AdminTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each of the four admin calls is paired with three callers: no token gives 401, while an
    // ordinary user or a banned administrator gets 403. That makes twelve rows.
    void callersMustBeAdministrators_data() {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const std::vector<std::pair<const char*, const char*>> calls = {{"GET", "/api/admin_users.php"},
                                                                        {"POST", "/api/admin_users.php"},
                                                                        {"DELETE", "/api/admin_users.php"},
                                                                        {"GET", "/api/admin_logs.php"}};
        for (const auto& [method, path] : calls) {
            QTest::addRow("%s %s, no token", method, path) << "none" << method << path << 401;
            QTest::addRow("%s %s, pilot", method, path) << "pilot" << method << path << 403;
            QTest::addRow("%s %s, banned admin", method, path) << "banned admin" << method << path << 403;
        }
    }
    void callersMustBeAdministrators() {
        QFETCH(QString, caller);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto pilot = server.registerAccount("pilot");
        const auto deputy = server.createAdmin("deputy");
        // The deputy is banned first, so its token belongs to an account that is both an
        // administrator and banned.
        QVERIFY(userAction(server, admin.token, deputy.id, "ban").succeeded());

        std::multimap<std::string, std::string> headers{{"Content-Type", "application/json"}};
        if (caller == "pilot") {
            headers.emplace("Authorization", "Bearer " + pilot.token);
        } else if (caller == "banned admin") {
            headers.emplace("Authorization", "Bearer " + deputy.token);
        }
        // A valid request aimed at the pilot: refused, it would ban or delete them.
        const auto body = method == "POST"     ? json{{"user_id", pilot.id}, {"action", "ban"}}.dump()
                          : method == "DELETE" ? json{{"user_id", pilot.id}}.dump()
                                               : std::string();
        const auto answer = server.api().send(method.toStdString(), path.toStdString(), body, headers);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body["success"], json(false));
        // Checked through boss's overview: the refused call must not have banned the pilot.
        const auto overview = server.api().get("/api/admin_users.php", admin.token);
        QCOMPARE(userEntry(overview, pilot.id)["is_banned"], json(false));
    }

    // On day 0, boss, verified, unverified and banned exist, and banned is banned. On day 2, boss
    // and verified sign in and "late" registers.
    void overviewCountsUsersAndActivity() {
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto verified = server.registerAccount("verified");
        server.registerAccount("unverified", false);
        const auto banned = server.registerAccount("banned");
        QVERIFY(userAction(server, admin.token, banned.id, "ban").succeeded());

        server.clock().advance(2 * day);
        const auto adminToken = server.signIn(admin.email, admin.password);
        server.signIn(verified.email, verified.password);
        const auto late = server.registerAccount("late", false);

        auto overview = server.api().get("/api/admin_users.php", adminToken);
        QCOMPARE(overview.status, 200);
        auto stats = overview.body["stats"];
        // The worked numbers: five accounts. Three are verified, and the unverified ones are
        // "unverified" and late. Three were active on day 2. Both of late's counts of 1 come from
        // its day-2 registration.
        QCOMPARE(stats["total_users"], json(5));
        QCOMPARE(stats["email_verified"], json(3)); // boss, verified, banned
        QCOMPARE(stats["active_24h"], json(3));     // boss, verified, late
        QCOMPARE(stats["active_7d"], json(5));
        QCOMPARE(stats["logins_7d"], json(3)); // boss twice, verified once; registrations are not sign-ins
        QCOMPARE(stats["banned"], json(1));
        QCOMPARE(stats["new_24h"], json(1));
        QCOMPARE(stats["new_7d"], json(5));
        QCOMPARE(stats["admins"], json(1));
        const auto lateEntry = userEntry(overview, late.id);
        QCOMPARE(stats["last_registration"], lateEntry["created_at"]);
        QVERIFY(isTimeText(stats["last_login"]));

        QCOMPARE(overview.body["users"].size(), std::size_t{5});
        const auto bannedEntry = userEntry(overview, banned.id);
        QCOMPARE(bannedEntry["is_banned"], json(true));
        QCOMPARE(bannedEntry["email_verified"], json(true));
        QCOMPARE(qs(bannedEntry["email"]), QString("banned@example.com"));
        QCOMPARE(userEntry(overview, admin.id)["is_admin"], json(true));
        QCOMPARE(lateEntry["email_verified"], json(false));

        // At most ten recent entries, newest first, so late's registration leads.
        const auto& recent = overview.body["recent_activity"];
        QVERIFY(!recent.empty() && recent.size() <= 10);
        QCOMPARE(qs(recent[0]["action"]), QString("register"));
        QCOMPARE(qs(recent[0]["actor_name"]), QString("late"));
        QVERIFY(isTimeText(recent[0]["created_at"]));

        // Moving to day 8 drops the day-0 events from the seven-day window. Active stays at three
        // (boss, verified, late), sign-ins fall to two (boss and verified on day 2), and new
        // accounts fall to late alone.
        server.clock().advance(6 * day);
        stats = server.api().get("/api/admin_users.php", adminToken).body["stats"];
        QCOMPARE(stats["active_7d"], json(3));
        QCOMPARE(stats["logins_7d"], json(2));
        QCOMPARE(stats["new_7d"], json(1));
        QCOMPARE(stats["active_24h"], json(0));
    }

    // A ban refuses sign-in and the existing session with 403. Forgot-password still answers 200
    // but mails nothing, so the count stays at the registration mail. After unban, the same old
    // token works again, so the session outlived the ban.
    void banningLocksTheAccountOut() {
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto pilot = server.registerAccount("pilot");
        const json credentials{{"email", pilot.email}, {"password", pilot.password}};

        QVERIFY(userAction(server, admin.token, pilot.id, "ban").succeeded());
        QCOMPARE(server.api().post("/api/login.php", credentials).status, 403);
        QCOMPARE(server.api().get("/api/profile.php", pilot.token).status, 403);
        QCOMPARE(server.api().post("/api/forgot_password.php", {{"email", pilot.email}}).status, 200);
        QCOMPARE(server.mailCount(pilot.email), 1);

        QVERIFY(userAction(server, admin.token, pilot.id, "unban").succeeded());
        QCOMPARE(server.api().post("/api/login.php", credentials).status, 200);
        QCOMPARE(server.api().get("/api/profile.php", pilot.token).status, 200);
    }

    // Granting and removing rights take effect at once for the pilot's existing session, with no
    // new sign-in.
    void grantingAndRemovingAdministratorRights() {
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto pilot = server.registerAccount("pilot");
        QCOMPARE(server.api().get("/api/admin_users.php", pilot.token).status, 403);
        QVERIFY(userAction(server, admin.token, pilot.id, "set_admin").succeeded());
        QCOMPARE(server.api().get("/api/admin_users.php", pilot.token).status, 200);
        QCOMPARE(server.api().get("/api/profile.php", pilot.token).body["user"]["is_admin"], json(true));
        QVERIFY(userAction(server, admin.token, pilot.id, "remove_admin").succeeded());
        QCOMPARE(server.api().get("/api/admin_users.php", pilot.token).status, 403);
    }

    void administratorsCannotLockThemselvesOut_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("ban") << "ban";
        QTest::newRow("remove_admin") << "remove_admin";
        QTest::newRow("delete") << "delete";
    }
    // Banning, demoting or deleting oneself is refused with 400. Boss stays an unbanned
    // administrator, and the only admin_ log entry remains admin_create, so the refusals were not
    // logged as actions.
    void administratorsCannotLockThemselvesOut() {
        QFETCH(QString, action);
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto answer =
            action == "delete"
                ? server.api().remove("/api/admin_users.php", {{"user_id", admin.id}}, admin.token)
                : userAction(server, admin.token, admin.id, action.toStdString());
        QCOMPARE(answer.status, 400);
        QVERIFY(!answer.error().empty());
        const auto overview = server.api().get("/api/admin_users.php", admin.token);
        QCOMPARE(overview.status, 200);
        const auto self = userEntry(overview, admin.id);
        QCOMPARE(self["is_admin"], json(true));
        QCOMPARE(self["is_banned"], json(false));
        QCOMPARE(actionsOf(logs(server, admin.token, "action=admin_")),
                 std::vector<std::string>{"admin_create"});
    }

    // Rows: a text id, a fractional id or a missing id gives 400, as does an unknown action. An id
    // with no user gives 404. DELETE follows the same split for a missing id versus an unknown
    // user.
    void userActionInputErrors_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("id as text") << "POST" << QByteArray(R"({"user_id":"2","action":"ban"})") << 400;
        QTest::newRow("fractional id") << "POST" << QByteArray(R"({"user_id":2.5,"action":"ban"})") << 400;
        QTest::newRow("id missing") << "POST" << QByteArray(R"({"action":"ban"})") << 400;
        QTest::newRow("unknown action") << "POST" << QByteArray(R"({"user_id":2,"action":"promote"})") << 400;
        QTest::newRow("unknown user") << "POST" << QByteArray(R"({"user_id":99999,"action":"ban"})") << 404;
        QTest::newRow("delete without id") << "DELETE" << QByteArray(R"({})") << 400;
        QTest::newRow("delete unknown user") << "DELETE" << QByteArray(R"({"user_id":99999})") << 404;
    }
    void userActionInputErrors() {
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto pilot = server.registerAccount("pilot");
        // The rows hard-code user_id 2, which relies on boss taking id 1 and the pilot id 2.
        QCOMPARE(pilot.id, std::int64_t{2});
        const auto answer =
            server.api().send(method.toStdString(), "/api/admin_users.php", body.toStdString(),
                              {{"Authorization", "Bearer " + admin.token}});
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body["success"], json(false));
        const auto overview = server.api().get("/api/admin_users.php", admin.token);
        // Whatever the error, both accounts remain and the pilot is still unbanned.
        QCOMPARE(overview.body["users"].size(), std::size_t{2});
        QCOMPARE(userEntry(overview, pilot.id)["is_banned"], json(false));
    }

    // Deletion ends the pilot's sessions, removes its codes and refuses its password. A second
    // delete then gets 404.
    void deletingRemovesAccountAndSessions() {
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto pilot = server.registerAccount("pilot");
        const auto answer = server.api().remove("/api/admin_users.php", {{"user_id", pilot.id}}, admin.token);
        QCOMPARE(answer.status, 200);
        QCOMPARE(server.api().get("/api/profile.php", pilot.token).status, 401);
        QCOMPARE(server.api()
                     .post("/api/login.php", {{"email", pilot.email}, {"password", pilot.password}})
                     .status,
                 401);
        QVERIFY(userEntry(server.api().get("/api/admin_users.php", admin.token), pilot.id).is_null());
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM sessions WHERE user_id = ?", {pilot.id}),
                 std::int64_t{0});
        QCOMPARE(
            countRows(server.database(), "SELECT COUNT(*) FROM one_time_codes WHERE user_id = ?", {pilot.id}),
            std::int64_t{0});
        QCOMPARE(server.api().remove("/api/admin_users.php", {{"user_id", pilot.id}}, admin.token).status,
                 404);

        // The log entry still names both the administrator and the deleted user after the account
        // is gone.
        const auto entry = logs(server, admin.token, "action=admin_delete").body["logs"][0];
        QCOMPARE(qs(entry["actor_name"]), QString("boss"));
        QCOMPARE(qs(entry["target_name"]), QString("pilot"));
        // The address is free again.
        QVERIFY(server.api()
                    .post("/api/register.php",
                          {{"username", "pilot"}, {"email", pilot.email}, {"password", "again1"}})
                    .succeeded());
    }

    void activityLogRecordsEveryKindOfEvent() {
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto pilot = server.registerAccount("pilot");
        server.api().post("/api/login.php", {{"email", pilot.email}, {"password", "wrong-one"}});
        server.api().post("/api/login.php", {{"email", "ghost@example.com"}, {"password", "wrong-one"}});
        const auto other = server.registerAccount("other", false);
        server.api().post("/api/resend_verification.php", {{"email", other.email}});
        server.api().post("/api/forgot_password.php", {{"email", pilot.email}});
        server.api().post(
            "/api/reset_password.php",
            {{"email", pilot.email}, {"code", server.latestCode(pilot.email)}, {"new_password", "newpass"}});
        userAction(server, admin.token, other.id, "ban");

        const auto answer = logs(server, admin.token, "limit=50&offset=0");
        QCOMPARE(answer.status, 200);
        std::map<std::string, std::vector<std::string>> actorsByAction;
        for (const auto& entry : answer.body["logs"]) {
            QVERIFY(isTimeText(entry["created_at"]));
            // value() falls back to "Unknown" when actor_name is absent, which is how the ghost's
            // failed sign-in shows up.
            actorsByAction[entry["action"]].push_back(entry.value("actor_name", "Unknown"));
        }
        using Actors = std::vector<std::string>;
        // Within each action the entries run newest first: "other" registered after the pilot, and
        // the ghost's failure came after the pilot's.
        QVERIFY(actorsByAction["register"] == (Actors{"other", "pilot"}));
        QVERIFY(actorsByAction["login"] == (Actors{"boss"}));
        QVERIFY(actorsByAction["login_failed"] == (Actors{"Unknown", "pilot"}));
        QVERIFY(actorsByAction["verify_email"] == (Actors{"pilot"}));
        QVERIFY(actorsByAction["verify_resend"] == (Actors{"other"}));
        QVERIFY(actorsByAction["reset_request"] == (Actors{"pilot"}));
        QVERIFY(actorsByAction["reset_password"] == (Actors{"pilot"}));
        QVERIFY(actorsByAction["admin_ban"] == (Actors{"boss"}));
        // All entries fit under limit=50, so the total equals the number returned.
        QCOMPARE(answer.body["total"].get<std::size_t>(), answer.body["logs"].size());
        const auto ban = logs(server, admin.token, "action=admin_ban").body["logs"][0];
        QCOMPARE(qs(ban["target_name"]), QString("other"));
        QVERIFY(!ban["details"].get<std::string>().empty());
    }

    // The events are one failed and one good sign-in by the pilot, then four admin actions. Pages
    // of three must line up with the full list: offset 3 starts at its fourth entry.
    void activityLogPagesAndFilters() {
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto pilot = server.registerAccount("pilot");
        server.api().post("/api/login.php", {{"email", pilot.email}, {"password", "wrong-one"}});
        server.signIn(pilot.email, pilot.password);
        for (const auto* action : {"ban", "unban", "set_admin", "remove_admin"}) {
            QVERIFY(userAction(server, admin.token, pilot.id, action).succeeded());
        }

        const auto all = logs(server, admin.token, "limit=50&offset=0");
        const auto total = all.body["total"].get<std::int64_t>();
        QCOMPARE(std::size_t(total), all.body["logs"].size());
        const auto first = logs(server, admin.token, "limit=3&offset=0");
        const auto second = logs(server, admin.token, "limit=3&offset=3");
        QCOMPARE(first.body["logs"].size(), std::size_t{3});
        QCOMPARE(first.body["total"], json(total));
        QCOMPARE(first.body["logs"][0]["id"], all.body["logs"][0]["id"]);
        QCOMPARE(second.body["logs"][0]["id"], all.body["logs"][3]["id"]);

        // Filtering matches action names containing the text, newest first. "ADMIN" gives the same
        // five entries, so the match ignores case.
        const auto admins = logs(server, admin.token, "action=admin");
        QCOMPARE(actionsOf(admins), (std::vector<std::string>{"admin_remove_admin", "admin_set_admin",
                                                              "admin_unban", "admin_ban", "admin_create"}));
        QCOMPARE(admins.body["total"], json(5));
        const auto logins = actionsOf(logs(server, admin.token, "action=login"));
        QCOMPARE(std::set<std::string>(logins.begin(), logins.end()),
                 (std::set<std::string>{"login", "login_failed"}));
        // Three matches: boss's sign-in from createAdmin, the pilot's failure and the pilot's
        // sign-in.
        QCOMPARE(logins.size(), std::size_t{3});
        // LIKE wildcards in the filter are plain characters.
        QCOMPARE(logs(server, admin.token, "action=%25").body["total"], json(0));
        QCOMPARE(logs(server, admin.token, "action=_").body["total"], json(0));
        QCOMPARE(logs(server, admin.token, "action=ADMIN").body["total"], json(5));
        // An empty filter applies no filtering and returns the full total.
        QCOMPARE(logs(server, admin.token, "action=").body["total"], json(total));
    }

    // limit must be a whole number from 1 to 200. offset must be a non-negative whole number with
    // nothing trailing.
    void activityLogRejectsBadPaging_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("limit zero") << "limit=0";
        QTest::newRow("limit too large") << "limit=201";
        QTest::newRow("limit not a number") << "limit=ten";
        QTest::newRow("negative offset") << "offset=-1";
        QTest::newRow("offset with junk") << "offset=5x";
    }
    void activityLogRejectsBadPaging() {
        QFETCH(QString, query);
        TestServer server;
        const auto admin = server.createAdmin("boss");
        const auto answer = logs(server, admin.token, query.toStdString());
        QCOMPARE(answer.status, 400);
        QVERIFY(!answer.error().empty());
    }
};

// Runs every AdminTests slot with the given arguments. QTest::qExec returns zero only when all
// pass.
int runAdminTests(int argc, char** argv) {
    AdminTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "admin_tests.moc"
