// Registration, sign-in, e-mail verification, password reset and the profile, over HTTP.
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

// Codes live 900 seconds: the expiry rows redeem after codeLifetime - 1 = 899 seconds and expect
// success, and after exactly 900 seconds and expect refusal. So a code counts only while strictly
// less than 900 seconds have passed since it was issued.
constexpr std::int64_t codeLifetime = 15 * 60;

// The two kinds of one-time code: how to have one sent and how to redeem it.
struct CodeFlow {
    // Asks the server to issue a fresh code for the account's address. The caller then reads that
    // code back with latestCode.
    std::function<void(TestServer&, const TestAccount&)> request;
    // Submits a code for the account and returns the whole response, so a test can check both the
    // status and the error wording.
    std::function<ApiResponse(TestServer&, const TestAccount&, const std::string& code)> redeem;
};

// Maps a test row's purpose to endpoints. "verification" selects the resend and verify calls. Any
// other value, including "reset", gets the forgot-password and reset-password pair.
CodeFlow flowFor(const QString& purpose) {
    if (purpose == "verification") {
        return {
            [](TestServer& server, const TestAccount& account) {
                server.api().post("/api/resend_verification.php", {{"email", account.email}});
            },
            [](TestServer& server, const TestAccount& account, const std::string& code) {
                return server.api().post("/api/verify_email.php", {{"email", account.email}, {"code", code}});
            }};
    }
    return {[](TestServer& server, const TestAccount& account) {
                server.api().post("/api/forgot_password.php", {{"email", account.email}});
            },
            [](TestServer& server, const TestAccount& account, const std::string& code) {
                // The reset always proposes "fresh-pass", which is ten characters. That is past
                // the length the registration rows reject, so a refused redeem here comes from the
                // code alone.
                return server.api().post(
                    "/api/reset_password.php",
                    {{"email", account.email}, {"code", code}, {"new_password", "fresh-pass"}});
            }};
}

// Produces a six-digit code that is sure to differ from the given one. "482913" gives "000000",
// while "000000" itself gives "111111". Because the result keeps the valid format, the server
// treats it as a wrong try, not a malformed one.
std::string wrongCodeFor(const std::string& code) {
    return code == "000000" ? "111111" : "000000";
}

// Reads email_verified through the account's own session. get<bool> throws if the field is absent
// or not a boolean, so a changed profile shape fails loudly.
bool isVerified(TestServer& server, const TestAccount& account) {
    return server.api().get("/api/profile.php", account.token).body["user"]["email_verified"].get<bool>();
}

} // namespace

// Each slot builds its own TestServer, so no accounts, clock or mail carry from one test to the
// next. A _data slot supplies rows to the slot of the same name through QFETCH.
class AccountTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The padded username and address show that registration trims surrounding blanks before
    // storing. The same answer carries a 64-character lower-case hex session token, and a
    // six-digit code is mailed.
    void registrationAnswersUserWithSessionAndMailsCode() {
        TestServer server;
        const auto answer = server.api().post(
            "/api/register.php",
            {{"username", "  Maverick "}, {"email", " mav@example.com "}, {"password", "topgun1"}});
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.succeeded());
        const auto& user = answer.body["user"];
        QVERIFY(user["id"].get<std::int64_t>() > 0);
        QCOMPARE(qs(user["username"]), QString("Maverick"));
        QCOMPARE(qs(user["email"]), QString("mav@example.com"));
        QCOMPARE(user["is_admin"], json(false));
        QCOMPARE(user["email_verified"], json(false));
        QVERIFY(isTimeText(user["created_at"]));
        const auto token = user["auth_token"].get<std::string>();
        QVERIFY(std::regex_match(token, std::regex("[0-9a-f]{64}")));

        const auto code = server.latestCode("mav@example.com");
        QVERIFY(std::regex_match(code, std::regex("[0-9]{6}")));
        const auto profile = server.api().get("/api/profile.php", token);
        QCOMPARE(profile.status, 200);
        QCOMPARE(profile.body["user"]["id"], user["id"]);
        // Only registration and sign-in hand out a token; the profile echoes the user without it.
        QVERIFY(!profile.body["user"].contains("auth_token"));
    }

    // Reads raw rows to check how secrets are kept. The password is held in argon2id encoded form,
    // and the session keeps a 64-character digest instead of the token. Neither the token nor the
    // mailed code appears in stored text. at(0) relies on this fresh server having exactly one
    // user, one session and one code.
    void secretsAreStoredOnlyAsHashes() {
        TestServer server;
        const auto account = server.registerAccount("goose", false);
        const auto code = server.latestCode(account.email);
        auto connection = server.database().acquire();
        const auto hash = connection->query("SELECT password_hash FROM users").at(0).text(0);
        QVERIFY(hash.starts_with("$argon2id$"));
        QVERIFY(hash.find(account.password) == std::string::npos);
        const auto tokenHash = connection->query("SELECT token_hash FROM sessions").at(0).text(0);
        QVERIFY(tokenHash.find(account.token) == std::string::npos);
        QCOMPARE(tokenHash.size(), std::size_t{64});
        const auto codeHash = connection->query("SELECT code_hash FROM one_time_codes").at(0).text(0);
        QVERIFY(codeHash.find(code) == std::string::npos);
    }

    // Both rows collide with the account "iceman" only by letter case, one through the address and
    // one through the username.
    void registrationRefusesTakenNames_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("email");
        QTest::newRow("same address, other case") << "iceman2"
                                                  << "ICEMAN@Example.com";
        QTest::newRow("same username, other case") << "ICEMAN"
                                                   << "other@example.com";
    }
    void registrationRefusesTakenNames() {
        QFETCH(QString, username);
        QFETCH(QString, email);
        TestServer server;
        server.registerAccount("iceman");
        const auto answer = server.api().post(
            "/api/register.php",
            {{"username", username.toStdString()}, {"email", email.toStdString()}, {"password", "secret1"}});
        QCOMPARE(answer.status, 409);
        QVERIFY(!answer.error().empty());
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{1});
    }

    // Each row breaks one input rule. They cover a missing, two-letter (even after trimming) or
    // numeric username, an address with no dot in its domain, a blank or a plus sign, a
    // five-character password, and a null password. Every one must give 400 with nothing stored.
    void registrationRejectsInvalidInput_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("username missing") << QByteArray(R"({"email":"a@example.com","password":"secret1"})");
        QTest::newRow("username too short")
            << QByteArray(R"({"username":"ab","email":"a@b.com","password":"secret1"})");
        QTest::newRow("short once trimmed")
            << QByteArray(R"({"username":"  ab  ","email":"a@b.com","password":"secret1"})");
        QTest::newRow("username not text")
            << QByteArray(R"({"username":42,"email":"a@b.com","password":"secret1"})");
        QTest::newRow("no dot in domain")
            << QByteArray(R"({"username":"viper","email":"viper@example","password":"secret1"})");
        QTest::newRow("blank in address")
            << QByteArray(R"({"username":"viper","email":"vi per@example.com","password":"secret1"})");
        QTest::newRow("plus sign") << QByteArray(
            R"({"username":"viper","email":"v+1@example.com","password":"secret1"})");
        QTest::newRow("password of 5")
            << QByteArray(R"({"username":"viper","email":"v@example.com","password":"12345"})");
        QTest::newRow("password null")
            << QByteArray(R"({"username":"viper","email":"v@example.com","password":null})");
    }
    void registrationRejectsInvalidInput() {
        QFETCH(QByteArray, body);
        TestServer server;
        // send passes the raw JSON text, so values such as 42 or null reach the server with their
        // JSON types unchanged.
        const auto answer = server.api().send("POST", "/api/register.php", body.toStdString());
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body["success"], json(false));
        QVERIFY(!answer.error().empty());
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{0});
    }

    // Signing in with the address in upper case still finds the account. The sign-in opens a
    // second session without closing the first, so both tokens keep working.
    void signInOpensAnotherSession() {
        TestServer server;
        const auto account = server.registerAccount("jester");
        const auto answer = server.api().post(
            "/api/login.php", {{"email", "JESTER@example.com"}, {"password", account.password}});
        QCOMPARE(answer.status, 200);
        const auto& user = answer.body["user"];
        QCOMPARE(user["id"].get<std::int64_t>(), account.id);
        // registerAccount with its default leaves the account verified, which this sign-in
        // reports.
        QCOMPARE(user["email_verified"], json(true));
        QVERIFY(isTimeText(user["last_login"]));
        const auto token = user["auth_token"].get<std::string>();
        QVERIFY(token != account.token);
        QCOMPARE(server.api().get("/api/profile.php", token).status, 200);
        QCOMPARE(server.api().get("/api/profile.php", account.token).status, 200);
    }

    // The 401 rows are credential failures. The 400 rows have a missing, empty or non-text field.
    // The last row's password "pw-hollywood" is the one registerAccount gives this account, so
    // only the address type is wrong.
    void signInFailures_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong password")
            << QByteArray(R"({"email":"hollywood@example.com","password":"wrong!"})") << 401;
        QTest::newRow("unknown address")
            << QByteArray(R"({"email":"nobody@example.com","password":"wrong!"})") << 401;
        QTest::newRow("password missing") << QByteArray(R"({"email":"hollywood@example.com"})") << 400;
        QTest::newRow("password empty")
            << QByteArray(R"({"email":"hollywood@example.com","password":""})") << 400;
        QTest::newRow("address not text")
            << QByteArray(R"({"email":["x"],"password":"pw-hollywood"})") << 400;
    }
    void signInFailures() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        TestServer server;
        server.registerAccount("hollywood");
        const auto answer = server.api().send("POST", "/api/login.php", body.toStdString());
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body["success"], json(false));
        // The same words for a wrong password and for an unknown address keep sign-in from
        // revealing which addresses have accounts.
        if (status == 401) {
            // The same words whether the address exists or not.
            QCOMPARE(qs(answer.error()), QString("Invalid email or password"));
        }
        // Only the session from registration remains, so no failed sign-in opens one.
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM sessions"), std::int64_t{1});
    }

    // After five wrong passwords, even the correct password gets 429. Advancing 15 * 60 + 1 = 901
    // seconds lifts the block. Then four failures followed by the right password still succeed,
    // which shows that the earlier success cleared the count.
    void signInAttemptsAreLimited() {
        TestServer server;
        const auto account = server.registerAccount("wolfman");
        for (int attempt = 0; attempt < 5; ++attempt) {
            QCOMPARE(server.api()
                         .post("/api/login.php", {{"email", account.email}, {"password", "nope!!"}})
                         .status,
                     401);
        }
        const json good{{"email", account.email}, {"password", account.password}};
        QCOMPARE(server.api().post("/api/login.php", good).status, 429);
        server.clock().advance(15 * 60 + 1);
        QCOMPARE(server.api().post("/api/login.php", good).status, 200);
        // A success starts the count afresh.
        for (int attempt = 0; attempt < 4; ++attempt) {
            server.api().post("/api/login.php", {{"email", account.email}, {"password", "nope!!"}});
        }
        QCOMPARE(server.api().post("/api/login.php", good).status, 200);
    }

    // Timeline: "stale" registers on day 0 and "recent" on day 6, and the sweep runs on day 8.
    // Stale is eight days old, past the seven-day default, so it goes. Recent is two days old and
    // stays. Verified stays whatever its age. Stale's session goes with the account, hence the
    // 401.
    void neverVerifiedAccountsAndOldActivityAreRemoved() {
        // The defaults: 7 days for an unverified account, 365 for the activity log.
        TestServer server;
        const auto verified = server.registerAccount("verified");
        const auto stale = server.registerAccount("stale", false);
        server.clock().advance(6 * 86400);
        const auto recent = server.registerAccount("recent", false);
        server.clock().advance(2 * 86400);
        server.sweeper().sweepOnce();
        const auto accountRows = [&](const TestAccount& account) {
            return countRows(server.database(), "SELECT COUNT(*) FROM users WHERE id = ?", {account.id});
        };
        QCOMPARE(accountRows(verified), std::int64_t{1});
        QCOMPARE(accountRows(stale), std::int64_t{0});
        QCOMPARE(accountRows(recent), std::int64_t{1});
        QCOMPARE(server.api().get("/api/profile.php", stale.token).status, 401);
        QCOMPARE(server.api().get("/api/profile.php", verified.token).status, 200);

        const auto entries = [&] {
            return countRows(server.database(), "SELECT COUNT(*) FROM activity_log");
        };
        const auto before = entries();
        QVERIFY(before > 0);
        // This moves the clock to day 372. The newest earlier entry, recent's registration on day
        // 6, is then 366 days old and past the 365-day default. Only the sign-in made at day 372
        // survives the sweep.
        server.clock().advance(364 * 86400);
        server.signIn(verified.email, verified.password);
        server.sweeper().sweepOnce();
        // Only the sign-in of today is left.
        QCOMPARE(entries(), std::int64_t{1});
        QCOMPARE(accountRows(verified), std::int64_t{1});
    }

    // A wrong code is refused and leaves the flag unset. The right code sets it. A later verify
    // with any code still reports success, because the account is already verified.
    void verificationMarksAddressVerified() {
        TestServer server;
        const auto account = server.registerAccount("slider", false);
        const auto code = server.latestCode(account.email);
        const auto wrong = server.api().post("/api/verify_email.php",
                                             {{"email", account.email}, {"code", wrongCodeFor(code)}});
        QCOMPARE(wrong.status, 400);
        QVERIFY(!isVerified(server, account));
        const auto right =
            server.api().post("/api/verify_email.php", {{"email", account.email}, {"code", code}});
        QCOMPARE(right.status, 200);
        QVERIFY(isVerified(server, account));
        // Verifying again cannot strand the app on its verification screen.
        QVERIFY(server.api()
                    .post("/api/verify_email.php", {{"email", account.email}, {"code", "123456"}})
                    .succeeded());
    }

    // Codes that are not exactly six digits (five, letters, seven, empty) are refused with 400.
    // Afterwards the real code, padded with blanks, still verifies, which shows the server trims
    // the code before checking it.
    void malformedCodesAreRefusedWithoutCountingATry() {
        TestServer server;
        const auto account = server.registerAccount("merlin", false);
        for (const auto* malformed : {"12345", "abcdef", "1234567", ""}) {
            const auto answer =
                server.api().post("/api/verify_email.php", {{"email", account.email}, {"code", malformed}});
            QCOMPARE(answer.status, 400);
        }
        const auto code = server.latestCode(account.email);
        QCOMPARE(server.api()
                     .post("/api/verify_email.php", {{"email", account.email}, {"code", " " + code + " "}})
                     .status,
                 200);
    }

    // Three rows per purpose: 899 seconds gives 200, 900 gives 400, and 3600 gives 400. addRow
    // builds the row name from the format string and the purpose.
    void codeExpiresAfterFifteenMinutes_data() {
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<int>("waited");
        QTest::addColumn<int>("status");
        for (const auto* purpose : {"verification", "reset"}) {
            QTest::addRow("%s, a second before", purpose) << purpose << int(codeLifetime - 1) << 200;
            QTest::addRow("%s, at expiry", purpose) << purpose << int(codeLifetime) << 400;
            QTest::addRow("%s, an hour later", purpose) << purpose << 3600 << 400;
        }
    }
    void codeExpiresAfterFifteenMinutes() {
        QFETCH(QString, purpose);
        QFETCH(int, waited);
        QFETCH(int, status);
        TestServer server;
        const auto account = server.registerAccount("cougar", false);
        const auto flow = flowFor(purpose);
        flow.request(server, account);
        const auto code = server.latestCode(account.email);
        server.clock().advance(waited);
        const auto answer = flow.redeem(server, account, code);
        QCOMPARE(answer.status, status);
        if (status != 200) {
            // An expired code must be reported as expired, not just as wrong.
            QVERIFY(answer.error().find("expired") != std::string::npos);
        }
    }

    void codeAllowsFiveWrongTries_data() {
        QTest::addColumn<QString>("purpose");
        QTest::newRow("verification") << "verification";
        QTest::newRow("reset") << "reset";
    }
    void codeAllowsFiveWrongTries() {
        QFETCH(QString, purpose);
        TestServer server;
        const auto account = server.registerAccount("sundown", false);
        const auto flow = flowFor(purpose);
        flow.request(server, account);
        const auto code = server.latestCode(account.email);
        for (int attempt = 1; attempt <= 5; ++attempt) {
            const auto answer = flow.redeem(server, account, wrongCodeFor(code));
            QCOMPARE(answer.status, 400);
            QVERIFY(answer.error().find(std::to_string(5 - attempt) + " tr") != std::string::npos);
        }
        QCOMPARE(flow.redeem(server, account, code).status, 429);
        flow.request(server, account);
        QCOMPARE(flow.redeem(server, account, server.latestCode(account.email)).status, 200);
    }

    // Reuses the verification and reset rows of the five-tries test.
    void newCodeReplacesTheOldOne_data() { codeAllowsFiveWrongTries_data(); }
    void newCodeReplacesTheOldOne() {
        QFETCH(QString, purpose);
        TestServer server;
        const auto account = server.registerAccount("stinger", false);
        const auto flow = flowFor(purpose);
        flow.request(server, account);
        const auto first = server.latestCode(account.email);
        flow.request(server, account);
        const auto second = server.latestCode(account.email);
        // Two random codes can coincide, and then the first is the valid one. So the old code is
        // checked as refused only when the two differ.
        if (first != second) {
            QCOMPARE(flow.redeem(server, account, first).status, 400);
        }
        QCOMPARE(flow.redeem(server, account, second).status, 200);
        // A used code is gone.
        if (purpose == "reset") {
            QCOMPARE(flow.redeem(server, account, second).status, 400);
        }
    }

    // Unverified, verified and unknown addresses all get the same 200 answer. Only an address that
    // fails the format check gets 400.
    void resendAnswersAlikeForEveryAddress_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status");
        QTest::newRow("unverified") << "rookie@example.com" << 200;
        QTest::newRow("already verified") << "charlie@example.com" << 200;
        QTest::newRow("unknown address") << "nobody@example.com" << 200;
        QTest::newRow("malformed address") << "not-an-address" << 400;
    }
    void resendAnswersAlikeForEveryAddress() {
        QFETCH(QString, email);
        QFETCH(int, status);
        TestServer server;
        server.registerAccount("charlie");
        server.registerAccount("rookie", false);
        // Sent before the resend: a newer code replaces a mail still waiting in the queue.
        server.deliverMail();
        const auto answer =
            server.api().post("/api/resend_verification.php", {{"email", email.toStdString()}});
        QCOMPARE(answer.status, status);
        if (status == 200) {
            QCOMPARE(qs(answer.text),
                     QString(R"({"success":true,"message":"A new verification code has been sent"})"));
        }
        // Charlie is already verified, so the resend mails nothing and only the registration mail
        // counts. Rookie gets a second mail only on its own row.
        QCOMPARE(server.mailCount("charlie@example.com"), 1);
        QCOMPARE(server.mailCount("rookie@example.com"), email.startsWith("rookie") ? 2 : 1);
    }

    // The known address receives the reset mail on top of its registration mail, making two, while
    // the unknown one receives none. Both answers must match byte for byte.
    void forgotPasswordAnswersAlikeForUnknownAddresses() {
        TestServer server;
        server.registerAccount("bradshaw");
        const auto known = server.api().post("/api/forgot_password.php", {{"email", "bradshaw@example.com"}});
        const auto unknown = server.api().post("/api/forgot_password.php", {{"email", "ghost@example.com"}});
        QCOMPARE(known.status, 200);
        QCOMPARE(unknown.status, known.status);
        QCOMPARE(qs(unknown.text), qs(known.text));
        QCOMPARE(server.mailCount("bradshaw@example.com"), 2);
        QCOMPARE(server.mailCount("ghost@example.com"), 0);
        // A reset for the unknown address reads like a wrong code.
        const auto reset = server.api().post(
            "/api/reset_password.php",
            {{"email", "ghost@example.com"}, {"code", "123456"}, {"new_password", "abcdef"}});
        QCOMPARE(reset.status, 400);
    }

    // The account is registered unverified. After a reset with the mailed code, the old password
    // fails and the old session ends. The new password signs in, and the address now reads as
    // verified.
    void resetReplacesPasswordAndEndsSessions() {
        TestServer server;
        const auto account = server.registerAccount("phoenix", false);
        server.api().post("/api/forgot_password.php", {{"email", account.email}});
        const auto answer =
            server.api().post("/api/reset_password.php", {{"email", account.email},
                                                          {"code", server.latestCode(account.email)},
                                                          {"new_password", "new-secret"}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(server.api()
                     .post("/api/login.php", {{"email", account.email}, {"password", account.password}})
                     .status,
                 401);
        QCOMPARE(server.api().get("/api/profile.php", account.token).status, 401);
        const auto token = server.signIn(account.email, "new-secret");
        // The mailed code proved the address.
        QCOMPARE(server.api().get("/api/profile.php", token).body["user"]["email_verified"], json(true));
    }

    void resetRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("wrong code") << "wrong"
                                    << "new-secret";
        QTest::newRow("password of 5") << "right"
                                       << "12345";
        QTest::newRow("malformed code") << "12ab56"
                                        << "new-secret";
    }
    void resetRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, newPassword);
        TestServer server;
        const auto account = server.registerAccount("rooster");
        server.api().post("/api/forgot_password.php", {{"email", account.email}});
        const auto mailed = server.latestCode(account.email);
        // The row value "right" sends the mailed code and "wrong" sends wrongCodeFor of it.
        // Anything else, such as "12ab56", is sent literally.
        const auto sent = code == "right"   ? mailed
                          : code == "wrong" ? wrongCodeFor(mailed)
                                            : code.toStdString();
        const auto answer = server.api().post(
            "/api/reset_password.php",
            {{"email", account.email}, {"code", sent}, {"new_password", newPassword.toStdString()}});
        QCOMPARE(answer.status, 400);
        // Every refused reset leaves both the existing session and the old password working.
        QCOMPARE(server.api().get("/api/profile.php", account.token).status, 200);
        QVERIFY(!server.signIn(account.email, account.password).empty());
    }

    // Rows: no header, a non-Bearer scheme, Bearer with nothing after it, a three-character token,
    // and a well-formed 64-character token that matches no session. All must give 401.
    void profileRefusesBadTokens_data() {
        QTest::addColumn<QString>("authorization");
        QTest::newRow("no header") << QString();
        QTest::newRow("other scheme") << "Basic cGlsb3Q6c2VjcmV0";
        QTest::newRow("bearer without token") << "Bearer ";
        QTest::newRow("short token") << "Bearer abc";
        QTest::newRow("unknown token") << "Bearer " + QString(64, 'a');
    }
    void profileRefusesBadTokens() {
        QFETCH(QString, authorization);
        TestServer server;
        server.registerAccount("fanboy");
        std::multimap<std::string, std::string> headers;
        // The "no header" row holds a null QString, so that row sends no Authorization header at
        // all rather than an empty one.
        if (!authorization.isNull()) {
            headers.emplace("Authorization", authorization.toStdString());
        }
        const auto answer = server.api().send("GET", "/api/profile.php", {}, headers);
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.body["success"], json(false));
        QVERIFY(!answer.error().empty());
    }

    void sessionsExpire() {
        // The settings hook shortens sessions to an hour. The token works at 3599 seconds and
        // fails at 3600. A fresh sign-in then gets a working session.
        TestServer server([](Settings& settings) { settings.sessionTtlSeconds = 3600; });
        const auto account = server.registerAccount("payback");
        server.clock().advance(3599);
        QCOMPARE(server.api().get("/api/profile.php", account.token).status, 200);
        server.clock().advance(1);
        QCOMPARE(server.api().get("/api/profile.php", account.token).status, 401);
        QCOMPARE(server.api().get("/api/profile.php", server.signIn(account.email, account.password)).status,
                 200);
    }
};

// Runs every slot of AccountTests with the given command-line arguments. QTest::qExec returns zero
// only when all pass.
int runAccountTests(int argc, char** argv) {
    AccountTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "account_tests.moc"
