/*
 * Tests AuthService against a local TestHttpServer. It checks the method, path, query, body,
 * headers and time limit of each call, and how answers are decoded into users or error messages.
 * It also checks what is kept in the credential store and the preferences cache, and how the
 * stored session is read, used and ended. Most tests use AuthFixture, which exposes the requests
 * both as the recording client sent them and as the server received them, and drive coroutines
 * with runTask. User parsing and serialisation are tested on their own near the end.
 */
#include "auth_fixture.h"
#include "core/app_error.h"
#include "core/detached_task.h"
#include "log_capture.h"

#include <QTest>

using Reply = TestHttpServer::Reply;
using HeaderList = QList<QByteArray>;

namespace {

// Authorization value for tok-1, the token restoreSession stores when called without an argument.
const QByteArray tokenHeader = "Bearer tok-1";

// Runs one account operation by name with fixed arguments.
void runOperation(AuthService& service, const QString& name) {
    // Names match the data rows below. Administration calls use user id 42, and adminGetLogs
    // filters on "login". An unknown name records a failure through QFAIL, which returns from this
    // helper only.
    if (name == "login")
        runTask(service.login("pilot@example.com", "s3cret pw"));
    else if (name == "register")
        runTask(service.registerUser("Maverick", "pilot@example.com", "s3cret pw"));
    else if (name == "verifyEmail")
        runTask(service.verifyEmail("pilot@example.com", "123456"));
    else if (name == "resendVerification")
        runTask(service.resendVerification("pilot@example.com"));
    else if (name == "forgotPassword")
        runTask(service.forgotPassword("pilot@example.com"));
    else if (name == "resetPassword")
        runTask(service.resetPassword("pilot@example.com", "654321", "n3w pass"));
    else if (name == "adminGetUsers")
        runTask(service.adminGetUsers());
    else if (name == "adminUserAction")
        runTask(service.adminUserAction(42, "set_admin"));
    else if (name == "adminDeleteUser")
        runTask(service.adminDeleteUser(42));
    else if (name == "adminGetLogs")
        runTask(service.adminGetLogs(QString("login")));
    else
        QFAIL(qPrintable("unknown operation " + name));
}

// Returns the AppError text, or an empty string when the operation succeeds. Any other exception
// passes through to the test.
QString failureOf(AuthService& service, const QString& name) {
    try {
        runOperation(service, name);
    } catch (const AppError& error) {
        return error.text();
    }
    return {};
}

// Header names in the order the client was given them, values dropped.
HeaderList names(const HttpHeaders& headers) {
    HeaderList result;
    for (const auto& header : headers)
        result.append(header.first);
    return result;
}

} // namespace

class AuthServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Columns: operation, method, path, header names in order, exact body text, raw query and time
    // limit in milliseconds. Account calls send only Content-Type, while administration calls send
    // Content-Type, Authorization and Accept, even a GET with no body.
    void sendsEachCallInItsWireFormat_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<HeaderList>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("timeLimitMs");

        const HeaderList content{"Content-Type"};
        const HeaderList all{"Content-Type", "Authorization", "Accept"};
        QTest::newRow("login") << "login" << QByteArray("POST") << "/api/login.php" << content
                               << QByteArray(R"({"email":"pilot@example.com","password":"s3cret pw"})") << ""
                               << 15000;
        QTest::newRow("register")
            << "register" << QByteArray("POST") << "/api/register.php" << content
            << QByteArray(R"({"username":"Maverick","email":"pilot@example.com","password":"s3cret pw"})")
            << "" << 15000;
        QTest::newRow("verifyEmail") << "verifyEmail" << QByteArray("POST") << "/api/verify_email.php"
                                     << content
                                     << QByteArray(R"({"email":"pilot@example.com","code":"123456"})") << ""
                                     << 15000;
        // Resending the code and asking for a reset allow 20000 ms; every other call allows 15000.
        QTest::newRow("resendVerification")
            << "resendVerification" << QByteArray("POST") << "/api/resend_verification.php" << content
            << QByteArray(R"({"email":"pilot@example.com"})") << "" << 20000;
        QTest::newRow("forgotPassword")
            << "forgotPassword" << QByteArray("POST") << "/api/forgot_password.php" << content
            << QByteArray(R"({"email":"pilot@example.com"})") << "" << 20000;
        QTest::newRow("resetPassword")
            << "resetPassword" << QByteArray("POST") << "/api/reset_password.php" << content
            << QByteArray(R"({"email":"pilot@example.com","code":"654321","new_password":"n3w pass"})") << ""
            << 15000;
        QTest::newRow("adminGetUsers") << "adminGetUsers" << QByteArray("GET") << "/api/admin_users.php"
                                       << all << QByteArray() << "" << 15000;
        QTest::newRow("adminUserAction")
            << "adminUserAction" << QByteArray("POST") << "/api/admin_users.php" << all
            << QByteArray(R"({"user_id":42,"action":"set_admin"})") << "" << 15000;
        QTest::newRow("adminDeleteUser")
            << "adminDeleteUser" << QByteArray("DELETE") << "/api/admin_users.php" << all
            << QByteArray(R"({"user_id":42})") << "" << 15000;
        // The "login" filter from runOperation follows the fixed limit and offset in the query.
        QTest::newRow("adminGetLogs") << "adminGetLogs" << QByteArray("GET") << "/api/admin_logs.php" << all
                                      << QByteArray() << "limit=50&offset=0&action=login" << 15000;
    }
    void sendsEachCallInItsWireFormat() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(HeaderList, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, query);
        QFETCH(int, timeLimitMs);

        AuthFixture f;
        // A stored token lets the administration calls through. The reply carries the same token,
        // so login and register leave it unchanged.
        f.restoreSession();
        f.server.setReply(method, path,
                          Reply::json(200, AuthFixture::successWithUser(R"(,"auth_token":"tok-1")")));
        runOperation(f.service, operation);

        // Exactly one request reaches the server for each operation.
        QCOMPARE(f.server.requests().size(), 1);
        const TestHttpServer::Request& received = f.server.requests().first();
        QCOMPARE(received.method, method);
        QCOMPARE(received.path, path);
        QCOMPARE(received.rawQuery, query);
        QCOMPARE(received.body, body);
        // Exactly these headers of ours, in this order; the wire carries them as given.
        QCOMPARE(names(f.http.sent().first().headers), headers);
        // Each expected header must sit after the previous one on the wire. Starting at -1 also
        // makes a missing header fail, since indexOf gives -1 and -1 is not greater than -1.
        qsizetype previous = -1;
        for (const QByteArray& name : headers) {
            const qsizetype at = received.headerNames().indexOf(name);
            QVERIFY2(at > previous, name.constData());
            previous = at;
        }
        // Values line up with allNames by index. A header outside the row's list must be absent
        // from the request.
        const QByteArray expectedValues[] = {"application/json", tokenHeader, "application/json"};
        const HeaderList allNames{"Content-Type", "Authorization", "Accept"};
        for (int i = 0; i < 3; ++i) {
            if (headers.contains(allNames[i]))
                QCOMPARE(received.header(allNames[i]), expectedValues[i]);
            else
                QVERIFY(!received.headerNames().contains(allNames[i]));
        }
        QCOMPARE(int(f.http.sent().first().timeout.count()), timeLimitMs);
    }

    // getProfile sends a GET with only Authorization and Accept and a 10000 ms limit, returns the
    // user, and writes it to the cache.
    void profileSendsTokenAndAcceptOnly() {
        AuthFixture f;
        f.restoreSession();
        f.server.setReply("GET", "/api/profile.php", Reply::json(200, AuthFixture::successWithUser()));
        const std::optional<User> user = runTask(f.service.getProfile());
        QVERIFY(user);
        QCOMPARE(user->username, QString("Maverick"));
        const HttpRequest& sent = f.http.sent().first();
        QCOMPARE(names(sent.headers), (HeaderList{"Authorization", "Accept"}));
        QCOMPARE(f.server.requests().first().header("Authorization"), tokenHeader);
        QCOMPARE(int(sent.timeout.count()), 10000);
        // A fresh profile replaces the cached record.
        QVERIFY(f.cachedUserText());
        QCOMPARE(User::fromJson(json::parse(*f.cachedUserText())).username, QString("Maverick"));
    }

    // An absent filter and an empty one both leave out action. The last row shows space, & and =
    // percent-encoded, so they stay inside the action value instead of splitting the query.
    void logFilterIsPercentEncodedAndEmptyFilterIsLeftOut_data() {
        QTest::addColumn<std::optional<QString>>("filter");
        QTest::addColumn<QString>("query");
        QTest::newRow("absent") << std::optional<QString>() << "limit=50&offset=0";
        QTest::newRow("empty") << std::optional<QString>("") << "limit=50&offset=0";
        QTest::newRow("plain") << std::optional<QString>("admin") << "limit=50&offset=0&action=admin";
        QTest::newRow("encoded") << std::optional<QString>("admin ban&x=1")
                                 << "limit=50&offset=0&action=admin%20ban%26x%3D1";
    }
    void logFilterIsPercentEncodedAndEmptyFilterIsLeftOut() {
        QFETCH(std::optional<QString>, filter);
        QFETCH(QString, query);
        AuthFixture f;
        f.restoreSession();
        f.server.setReply("GET", "/api/admin_logs.php",
                          Reply::json(200, R"({"success":true,"logs":[],"total":0})"));
        runTask(f.service.adminGetLogs(filter));
        QCOMPARE(f.server.requests().first().rawQuery, query);
    }

    // Administration answers come back whole. Dumping them gives the input text again, so unknown
    // members such as extra are kept and member order is preserved.
    void administrationCallsReturnTheWholeAnswer() {
        AuthFixture f;
        f.restoreSession();
        const QByteArray users =
            R"({"success":true,"stats":{"total_users":3},"users":[{"id":1}],"extra":"kept"})";
        f.server.setReply("GET", "/api/admin_users.php", Reply::json(200, users));
        f.server.setReply("GET", "/api/admin_logs.php", Reply::json(200, R"({"success":true,"total":120})"));
        QCOMPARE(json::dump(runTask(f.service.adminGetUsers())), QString::fromUtf8(users));
        QCOMPARE(json::dump(runTask(f.service.adminGetLogs(std::nullopt))),
                 QString(R"({"success":true,"total":120})"));
    }

    void failuresCarryTheirMessages_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        // Decoding comes before the status check.
        QTest::newRow("empty body") << "login" << 200 << QByteArray() << "Empty response from server";
        // A 401 with no body is reported as empty, since its status is never reached.
        QTest::newRow("401 with empty body")
            << "login" << 401 << QByteArray() << "Empty response from server";
        QTest::newRow("not JSON") << "login" << 500 << QByteArray("<html>oops</html>")
                                  << "Server returned invalid data";
        QTest::newRow("top level array")
            << "login" << 200 << QByteArray("[1,2]") << "Invalid response format";
        QTest::newRow("top level string")
            << "adminGetUsers" << 200 << QByteArray(R"("ok")") << "Invalid response format";
        // Success needs status 200 and exactly true.
        QTest::newRow("success 1 with error")
            << "login" << 200 << QByteArray(R"({"success":1,"error":"Nope"})") << "Nope";
        QTest::newRow("success 1 without error")
            << "login" << 200 << QByteArray(R"({"success":1})") << "Login failed";
        QTest::newRow("success true but 500")
            << "verifyEmail" << 500 << QByteArray(R"({"success":true})") << "Verification failed";
        // A non-string error is shown in its text form, so 42 becomes "42". A null error falls
        // back to the operation's default.
        QTest::newRow("numeric error")
            << "forgotPassword" << 400 << QByteArray(R"({"success":false,"error":42})") << "42";
        QTest::newRow("null error") << "register" << 409 << QByteArray(R"({"success":false,"error":null})")
                                    << "Registration failed";
        // Each operation's own default message.
        const QList<QPair<QString, QString>> defaults = {
            {"login", "Login failed"},
            {"register", "Registration failed"},
            {"verifyEmail", "Verification failed"},
            {"resendVerification", "Failed to resend code"},
            {"forgotPassword", "Failed to send reset code"},
            {"resetPassword", "Failed to reset password"},
            {"adminGetUsers", "Failed to load users"},
            {"adminUserAction", "Action failed"},
            {"adminDeleteUser", "Delete failed"},
            {"adminGetLogs", "Failed to load logs"},
        };
        // Default-message rows answer 400 with success false and no error member.
        for (const auto& [operation, message] : defaults)
            QTest::addRow("default of %s", qPrintable(operation))
                << operation << 400 << QByteArray(R"({"success":false})") << message;
    }
    void failuresCarryTheirMessages() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        AuthFixture f;
        f.restoreSession();
        // The same reply is set for every method and path, so each operation receives it wherever
        // it sends. The restored session gets the administration calls past the token check.
        for (const char* method : {"GET", "POST", "DELETE"})
            for (const char* path :
                 {"/api/login.php", "/api/register.php", "/api/verify_email.php",
                  "/api/resend_verification.php", "/api/forgot_password.php", "/api/reset_password.php",
                  "/api/admin_users.php", "/api/admin_logs.php"})
                f.server.setReply(method, path, Reply::json(status, body));
        // failureOf gives the AppError text, which starts with "Exception: " before the message.
        QCOMPARE(failureOf(f.service, operation), "Exception: " + message);
        // A failure stores nothing.
        QCOMPARE(f.cachedUserText(), std::nullopt);
        // The tok-1 written by restoreSession survives the failure.
        QCOMPARE(f.storedToken(), std::optional<QString>("tok-1"));
    }

    // When the server closes the connection, the message from the HTTP client is passed on
    // unchanged.
    void networkFailuresKeepTheClientsText() {
        AuthFixture f;
        f.server.setReply("POST", "/api/login.php", Reply::closeConnection());
        QVERIFY(failureOf(f.service, "login").startsWith("Exception: Could not reach the server"));
    }

    // Start-up and the splash both initialise the service; a locked keyring
    // must ask the pilot once, not twice, and both see the stored session.
    void theStoredSessionIsReadOncePerRun() {
        TestHttpServer server;
        RecordingHttpClient http;
        SlowCredentialStore keyring;
        MemoryPreferencesStore preferences;
        // The qualified call runs MemoryCredentialStore's own write, not any override in
        // SlowCredentialStore, to seed the token before the test starts.
        runTask(keyring.MemoryCredentialStore::write(AuthService::tokenKey, "tok-5"));
        AuthService service(http, keyring, preferences, server.baseUrl().toString());

        bool firstDone = false;
        // This init runs detached, so its credential read is still pending when the next init
        // starts.
        auto first = [&service, &firstDone]() -> QCoro::Task<> {
            co_await service.init();
            firstDone = true;
        };
        detach(first(), "First initialisation");
        runTask(service.init()); // while the first read is still waiting
        // The second init already sees the token, so it waited for the pending read instead of
        // starting its own.
        QVERIFY(service.hasToken());
        // QTRY_VERIFY spins the event loop until the detached init finishes.
        QTRY_VERIFY(firstDone);
        runTask(service.init()); // a later one
        // Three inits, yet only one read of the keyring.
        QCOMPARE(keyring.reads, 1);
        QVERIFY(service.hasToken());
    }

    void administrationWithoutSessionSendsNothing_data() {
        QTest::addColumn<QString>("operation");
        for (const char* name : {"adminGetUsers", "adminUserAction", "adminDeleteUser", "adminGetLogs"})
            QTest::newRow(name) << QString(name);
    }
    // Without a stored token, each administration call fails with "Not authenticated" before
    // anything is sent.
    void administrationWithoutSessionSendsNothing() {
        QFETCH(QString, operation);
        AuthFixture f;
        runTask(f.service.init());
        QCOMPARE(failureOf(f.service, operation), QString("Exception: Not authenticated"));
        QVERIFY(f.http.sent().isEmpty());
        QVERIFY(f.server.requests().isEmpty());
    }

    void signInStoresTokenApartFromTheCachedRecord_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("login") << "login";
        QTest::newRow("register") << "register";
    }
    // Sign-in puts the token in the credential store and caches the user in preferences, in fixed
    // member order and without auth_token.
    void signInStoresTokenApartFromTheCachedRecord() {
        QFETCH(QString, operation);
        AuthFixture f;
        runTask(f.service.init());
        const QByteArray answer = AuthFixture::successWithUser(R"(,"auth_token":"tok-9")");
        f.server.setReply("POST", "/api/login.php", Reply::json(200, answer));
        f.server.setReply("POST", "/api/register.php", Reply::json(200, answer));
        runOperation(f.service, operation);

        QVERIFY(f.service.hasToken());
        QCOMPARE(f.storedToken(), std::optional<QString>("tok-9"));
        QCOMPARE(f.cachedUserText(),
                 std::optional<QString>(R"({"id":7,"username":"Maverick","email":"pilot@example.com",)"
                                        R"("is_admin":false,"email_verified":true,)"
                                        R"("created_at":"2026-01-02 10:11:12","last_login":null})"));
        // The new token is the one the next call sends.
        f.server.setReply("GET", "/api/admin_users.php", Reply::json(200, R"({"success":true})"));
        // The next authenticated call carries the token from the sign-in answer.
        runTask(f.service.adminGetUsers());
        QCOMPARE(f.server.requests().last().header("Authorization"), QByteArray("Bearer tok-9"));
    }

    // Without a keychain the token lives in memory for this run; a cached
    // record, earlier or fresh, would outlive it and nothing would back it.
    void sessionKeptInMemoryLeavesNoCachedRecord_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("login") << "login";
        QTest::newRow("register") << "register";
    }
    void sessionKeptInMemoryLeavesNoCachedRecord() {
        QFETCH(QString, operation);
        AuthFixture f;
        runTask(f.service.init());
        // A cached record exists before sign-in, so the test shows sign-in removing it, not merely
        // skipping the write. fellBackToMemory is set after init, so only the sign-in sees it.
        f.preferences.setString(AuthService::userDataKey, QString::fromUtf8(AuthFixture::userJson()));
        f.credentials.fellBackToMemory = true;
        const QByteArray answer = AuthFixture::successWithUser(R"(,"auth_token":"tok-9")");
        f.server.setReply("POST", "/api/login.php", Reply::json(200, answer));
        f.server.setReply("POST", "/api/register.php", Reply::json(200, answer));
        QVERIFY(!f.service.sessionForThisRunOnly());
        runOperation(f.service, operation);

        // sessionForThisRunOnly is false before sign-in, true once the token is only in memory,
        // and false again after logout.
        QVERIFY(f.service.sessionForThisRunOnly());
        QCOMPARE(f.storedToken(), std::optional<QString>("tok-9"));
        QCOMPARE(f.cachedUserText(), std::nullopt);
        // A fresh profile does not bring the record back either.
        f.server.setReply("GET", "/api/profile.php", Reply::json(200, AuthFixture::successWithUser()));
        // The profile fetch succeeds, yet it writes no cached record.
        QVERIFY(runTask(f.service.getProfile()));
        QCOMPARE(f.cachedUserText(), std::nullopt);
        runTask(f.service.logout());
        QVERIFY(!f.service.sessionForThisRunOnly());
    }

    // A sign-in answer without auth_token ends the token in memory. The previously stored "old"
    // token stays in the store, and the user is still cached.
    void answerWithoutTokenLeavesStoredTokenButEndsItInMemory() {
        AuthFixture f;
        f.restoreSession("old");
        f.server.setReply("POST", "/api/login.php", Reply::json(200, AuthFixture::successWithUser()));
        runOperation(f.service, "login");
        QVERIFY(!f.service.hasToken());
        QCOMPARE(f.storedToken(), std::optional<QString>("old"));
        QVERIFY(f.cachedUserText());
    }

    void malformedUserInAnswerStoresNothing_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("id is a string")
            << QByteArray(R"({"success":true,"user":{"id":"7","auth_token":"t"}})");
        QTest::newRow("token is a number")
            << QByteArray(R"({"success":true,"user":{"id":7,"auth_token":5}})");
        QTest::newRow("no user") << QByteArray(R"({"success":true})");
    }
    // A malformed user in a success answer fails with a TypeError message and leaves no stored
    // token, no cache and no token in memory.
    void malformedUserInAnswerStoresNothing() {
        QFETCH(QByteArray, answer);
        AuthFixture f;
        runTask(f.service.init());
        f.server.setReply("POST", "/api/login.php", Reply::json(200, answer));
        QVERIFY(failureOf(f.service, "login").startsWith("Exception: TypeError"));
        QCOMPARE(f.storedToken(), std::nullopt);
        QCOMPARE(f.cachedUserText(), std::nullopt);
        QVERIFY(!f.service.hasToken());
    }

    // Columns: status, body, whether the session ends (token in memory, stored token and cached
    // record all gone), and whether a profile-fetch error is logged. A readable 401 ends the
    // session silently. An unreadable 401, or a malformed user, keeps the session and logs. A 403,
    // a 500, or success 1 keeps the session without a log line.
    void profileEndsSessionOnlyOnReadable401_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sessionEnds");
        QTest::addColumn<bool>("logged");
        QTest::newRow("401 with JSON object")
            << 401 << QByteArray(R"({"success":false,"error":"Invalid token"})") << true << false;
        QTest::newRow("401 with empty body") << 401 << QByteArray() << false << true;
        QTest::newRow("401 with HTML") << 401 << QByteArray("<h1>401</h1>") << false << true;
        QTest::newRow("403 with JSON") << 403 << QByteArray(R"({"success":false})") << false << false;
        QTest::newRow("500 with JSON") << 500 << QByteArray(R"({"success":false})") << false << false;
        QTest::newRow("200 with malformed user")
            << 200 << QByteArray(R"({"success":true,"user":{"id":"x"}})") << false << true;
        QTest::newRow("200 with success 1")
            << 200 << QByteArray(R"({"success":1,"user":{"id":1}})") << false << false;
    }
    void profileEndsSessionOnlyOnReadable401() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, sessionEnds);
        QFETCH(bool, logged);
        AuthFixture f;
        f.preferences.setString(AuthService::userDataKey, QString::fromUtf8(AuthFixture::userJson()));
        f.restoreSession();
        f.server.setReply("GET", "/api/profile.php", Reply::json(status, body));
        LogCapture log;

        // Every case returns no user.
        QCOMPARE(runTask(f.service.getProfile()), std::nullopt);
        QCOMPARE(f.service.hasToken(), !sessionEnds);
        QCOMPARE(f.storedToken().has_value(), !sessionEnds);
        QCOMPARE(f.cachedUserText().has_value(), !sessionEnds);
        QCOMPARE(log.contains("Profile fetch error: Exception: "), logged);
        // No log line contains the token.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains("tok-1"), qPrintable(line));
    }

    // Without a token, getProfile returns nothing and sends nothing. With a token but an
    // unreachable server, it logs the client's message and keeps the stored token.
    void profileWithoutNetworkOrTokenFailsQuietly() {
        AuthFixture f;
        runTask(f.service.init());
        QCOMPARE(runTask(f.service.getProfile()), std::nullopt);
        QVERIFY(f.http.sent().isEmpty());

        AuthFixture stored;
        stored.restoreSession();
        stored.server.setReply("GET", "/api/profile.php", Reply::closeConnection());
        LogCapture log;
        QCOMPARE(runTask(stored.service.getProfile()), std::nullopt);
        QVERIFY(log.contains("Profile fetch error: Exception: Could not reach the server"));
        QCOMPARE(stored.storedToken(), std::optional<QString>("tok-1"));
    }

    // Flags accept JSON true or exactly the number 1. Strings, other numbers, null and missing
    // members all read as false.
    void readsUserFlagsAndTypes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<bool>("emailVerified");
        QTest::newRow("booleans") << QByteArray(R"({"is_admin":true,"email_verified":false})") << true
                                  << false;
        QTest::newRow("number 1") << QByteArray(R"({"is_admin":1,"email_verified":1})") << true << true;
        QTest::newRow("string 1 is not true")
            << QByteArray(R"({"is_admin":"1","email_verified":"true"})") << false << false;
        QTest::newRow("other numbers")
            << QByteArray(R"({"is_admin":2,"email_verified":0})") << false << false;
        QTest::newRow("missing and null") << QByteArray(R"({"is_admin":null})") << false << false;
    }
    void readsUserFlagsAndTypes() {
        QFETCH(QByteArray, json);
        QFETCH(bool, isAdmin);
        QFETCH(bool, emailVerified);
        // Members absent from the JSON take defaults: id 0, an empty username and no token.
        const User user = User::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(user.isAdmin, isAdmin);
        QCOMPARE(user.emailVerified, emailVerified);
        QCOMPARE(user.id, qint64(0));
        QCOMPARE(user.username, QString());
        QCOMPARE(user.authToken, std::nullopt);
    }

    // A member of the wrong type throws AppError instead of falling back to a default, and so does
    // input that is not an object.
    void rejectsUserFieldsOfTheWrongType_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("id real") << QByteArray(R"({"id":7.5})");
        QTest::newRow("username number") << QByteArray(R"({"username":5})");
        QTest::newRow("email bool") << QByteArray(R"({"email":false})");
        QTest::newRow("created_at number") << QByteArray(R"({"created_at":1700000000})");
        QTest::newRow("last_login object") << QByteArray(R"({"last_login":{}})");
        QTest::newRow("not an object") << QByteArray(R"([])");
    }
    void rejectsUserFieldsOfTheWrongType() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(AppError, User::fromJson(Json::parse(json.toStdString())));
    }

    // The account record is read where the answer holds it, whatever it holds: a
    // value nested far too deep is refused, not copied level by level. (The parser
    // refuses such text; the answer is built here.)
    void readsTheUserMemberOfAnAnswer_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("username");
        QTest::newRow("record") << R"({"id":7,"username":"Iceman"})"
                                << "Iceman";
        QTest::newRow("no user") << ""
                                 << "";
        QTest::newRow("deeply nested user") << "deep"
                                            << "";
    }
    void readsTheUserMemberOfAnAnswer() {
        QFETCH(QString, user);
        QFETCH(QString, username);
        // The answer is built by hand, so the nested user can exceed what the parser would accept.
        Json answer = Json::object();
        answer["success"] = true;
        if (user == "deep") {
            Json deep = Json::array();
            Json* innermost = &deep;
            // Each pass appends one empty array inside the current innermost one and moves the
            // pointer into it, giving 200000 levels.
            for (int level = 0; level < 200000; ++level)
                innermost = &innermost->emplace_back(Json::array());
            answer["user"] = std::move(deep);
        } else if (!user.isEmpty()) {
            answer["user"] = json::parse(user);
        }
        // An empty expected name marks the rows that must throw: the one with no user member and
        // the deeply nested one.
        if (username.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(AppError, User::fromAnswer(answer));
            return;
        }
        QCOMPARE(User::fromAnswer(answer).username, username);
    }

    // toJson writes members in fixed order, writes the unset verified flag as false and the unset
    // created_at as null, and leaves out the auth token even though the user holds one.
    void writesCacheRecordInFixedOrderWithoutToken() {
        User user;
        user.id = 3;
        user.username = "Goose";
        user.email = "goose@example.com";
        user.isAdmin = true;
        user.authToken = "secret-token";
        user.lastLogin = "2026-03-01 08:00:00";
        QCOMPARE(json::dump(user.toJson()),
                 QString(R"({"id":3,"username":"Goose","email":"goose@example.com","is_admin":true,)"
                         R"("email_verified":false,"created_at":null,"last_login":"2026-03-01 08:00:00"})"));
    }

    // A legacy record that still holds a token reads back. Corrupt JSON, text cut off inside a
    // token, and a wrong-typed id do not.
    void cachedUserIsReadBackOrDroppedWithALogLine_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("readable");
        QTest::newRow("written record") << QString::fromUtf8(AuthFixture::userJson()) << true;
        QTest::newRow("legacy record with token")
            << QString::fromUtf8(AuthFixture::userJson(R"(,"auth_token":"legacy")")) << true;
        QTest::newRow("corrupt text") << QString("{\"id\":7,") << false;
        QTest::newRow("cut off inside an old token")
            << QString("{\"id\":7,\"auth_token\":\"tok-secret-7") << false;
        QTest::newRow("wrong field type") << QString(R"({"id":"seven"})") << false;
    }
    // An unreadable entry gives no user and one "Error parsing cached user" line, and it is left
    // in preferences as it was.
    void cachedUserIsReadBackOrDroppedWithALogLine() {
        QFETCH(QString, stored);
        QFETCH(bool, readable);
        AuthFixture f;
        f.preferences.setString(AuthService::userDataKey, stored);
        LogCapture log;
        const std::optional<User> user = runTask(f.service.getCachedUser());
        QCOMPARE(user.has_value(), readable);
        QCOMPARE(log.contains("Error parsing cached user: "), !readable);
        // No log line echoes stored text, so the partial secret in the cut-off row never reaches
        // the log.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains("tok-secret"), qPrintable(line));
        // A broken entry stays where it is.
        QCOMPARE(f.cachedUserText(), std::optional<QString>(stored));
        if (readable)
            QCOMPARE(user->email, QString("pilot@example.com"));
    }

    void logoutRemovesBothEntriesAndEndsTheServerSession_data() {
        QTest::addColumn<bool>("serverAnswers");
        QTest::newRow("server ends the session") << true;
        QTest::newRow("server without the call or unreachable") << false;
    }
    // Logout POSTs to the logout endpoint with the bearer token. Whether the server answers or
    // drops the connection, it clears the token in memory, the stored token and the cached record.
    void logoutRemovesBothEntriesAndEndsTheServerSession() {
        QFETCH(bool, serverAnswers);
        AuthFixture f;
        f.preferences.setString(AuthService::userDataKey, QString::fromUtf8(AuthFixture::userJson()));
        f.restoreSession();
        f.server.setReply("POST", "/api/logout.php",
                          serverAnswers ? Reply::json(200, R"({"success":true,"message":"Signed out"})")
                                        : Reply::closeConnection());
        runTask(f.service.logout());
        QVERIFY(!f.server.requests().isEmpty());
        QCOMPARE(f.server.requests().first().method, QByteArray("POST"));
        QCOMPARE(f.server.requests().first().path, QString("/api/logout.php"));
        QCOMPARE(f.server.requests().first().header("Authorization"), tokenHeader);
        QVERIFY(!f.service.hasToken());
        QCOMPARE(f.storedToken(), std::nullopt);
        QCOMPARE(f.cachedUserText(), std::nullopt);
        QCOMPARE(runTask(f.service.getCachedUser()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(AuthServiceTest)
#include "tst_auth_service.moc"
