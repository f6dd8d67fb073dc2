// Malformed requests, unknown paths and methods, and the body size cap: each gets a
// JSON error answer and changes nothing.
#include "support/raw_connection.h"
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

// Called after each refused request. No user row, no activity entry and no mail to the address the
// bodies name means the refusal came before any write.
void expectNothingChanged(TestServer& server) {
    QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{0});
    QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM activity_log"), std::int64_t{0});
    QCOMPARE(server.mailCount("pilot@example.com"), 0);
}

} // namespace

class HttpInputTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void malformedBodies_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Each body fails differently: no JSON, truncated JSON, a JSON value that is not an
        // object, a field of the wrong type, or a form-encoded body.
        const std::vector<std::pair<const char*, QByteArray>> bodies = {
            {"empty", ""},
            {"cut short", R"({"email":"pilot@example.com",)"},
            {"array", R"(["pilot@example.com"])"},
            {"string", R"("pilot@example.com")"},
            {"null", "null"},
            {"number for email", R"({"email":5,"username":"pilot","password":"secret1","code":"123456"})"},
            {"not json", "email=pilot@example.com&password=secret1"},
        };
        // Every endpoint is paired with every body, giving 6 × 7 = 42 rows.
        for (const auto* path :
             {"/api/register.php", "/api/login.php", "/api/verify_email.php", "/api/resend_verification.php",
              "/api/forgot_password.php", "/api/reset_password.php"}) {
            for (const auto& [name, body] : bodies) {
                // Row names join path and case, for example "/api/login.php, null".
                QTest::addRow("%s, %s", path, name) << path << body;
            }
        }
    }
    void malformedBodies() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        TestServer server;
        const auto answer = server.api().send("POST", path.toStdString(), body.toStdString(),
                                              {{"Content-Type", "application/json"}});
        // Each bad body must give 400 with success false and a non-empty error, never a server
        // error.
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body["success"], json(false));
        QVERIFY(!answer.error().empty());
        expectNothingChanged(server);
    }

    void unknownPathsAnswerNotFound_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown api script") << "POST"
                                            << "/api/unknown.php";
        // The X stands where the dot belongs, so a route pattern in which the dot matched any
        // character would wrongly accept this path.
        QTest::newRow("near miss") << "POST"
                                   << "/api/loginXphp";
        QTest::newRow("root") << "GET"
                              << "/";
        QTest::newRow("api folder") << "GET"
                                    << "/api/";
    }
    void unknownPathsAnswerNotFound() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        TestServer server;
        // Every unknown path, even with a JSON body, gets the same JSON 404 with the error "Not
        // found".
        const auto answer = server.api().send(method.toStdString(), path.toStdString(), "{}");
        QCOMPARE(answer.status, 404);
        QCOMPARE(answer.body["success"], json(false));
        QCOMPARE(qs(answer.error()), QString("Not found"));
    }

    // A path over the limit answers 414, and a path within it reaches routing and answers 404.
    void overlongPathsAreRefused_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        const QByteArray base("/checklists/");
        // Long enough to exhaust the stack of a recursive pattern matcher many times over.
        QTest::newRow("one segment of 300,000 characters") << base + QByteArray(300000, 'a') << 414;
        // Each segment is short here, so only the total length of the path can trigger the
        // refusal.
        QTest::newRow("a thousand short segments") << base + QByteArray("a/").repeated(1000) << 414;
        // A segment of 300 + 5 = 305 characters answers 414, while the 250 + 5 = 255-character row
        // below answers 404. The limit therefore lies between these two lengths.
        QTest::newRow("a segment of 300 characters") << base + QByteArray(300, 'a') + ".json" << 414;
        // A thousand escapes are 3000 bytes as sent and still 1000 characters once decoded, so the
        // segment is over the limit either way.
        QTest::newRow("a segment of 1,000 escaped characters")
            << base + QByteArray("%41").repeated(1000) << 414;
        QTest::newRow("a segment of 255 characters") << base + QByteArray(250, 'a') + ".json" << 404;
        QTest::newRow("an account path of 2,000 characters")
            << "/api/" + QByteArray(2000, 'x') + "/login.php" << 414;
    }
    void overlongPathsAreRefused() {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        // Headers of up to 1 MiB are allowed, and the whole target fits in them.
        TestServer server([](Settings& settings) { settings.maxHeaderBytes = 1024 * 1024; });
        // A raw connection sends the target exactly as written, bypassing the client helper.
        RawConnection connection(server.api().port());
        QVERIFY(connection.send("GET " + path.toStdString() +
                                " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
        const auto answer = connection.receive(10000);
        // statusOf reads the status code from the raw answer text.
        QCOMPARE(statusOf(answer), status);
        // The server lives on.
        QCOMPARE(server.api().get("/checklists/version.json").status, 200);
    }

    void wrongMethodsAnswerNotAllowed_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("GET login") << "GET"
                                   << "/api/login.php";
        QTest::newRow("PUT register") << "PUT"
                                      << "/api/register.php";
        QTest::newRow("POST profile") << "POST"
                                      << "/api/profile.php";
        QTest::newRow("PATCH admin users") << "PATCH"
                                           << "/api/admin_users.php";
        QTest::newRow("DELETE admin logs") << "DELETE"
                                           << "/api/admin_logs.php";
        QTest::newRow("POST checklist index") << "POST"
                                              << "/checklists/index.json.php";
        QTest::newRow("DELETE checklist file") << "DELETE"
                                               << "/checklists/a320.json";
    }
    void wrongMethodsAnswerNotAllowed() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        TestServer server;
        // The body is a valid registration, so only the method can explain the 405.
        // expectNothingChanged confirms no account was created.
        const auto answer =
            server.api().send(method.toStdString(), path.toStdString(),
                              R"({"username":"pilot","email":"pilot@example.com","password":"secret1"})",
                              {{"Content-Type", "application/json"}});
        QCOMPARE(answer.status, 405);
        QCOMPARE(qs(answer.error()), QString("Method not allowed"));
        expectNothingChanged(server);
    }

    void oversizedBodiesAreRefused_data() {
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("status");
        // A cap of 0 keeps the default maxBodyBytes. The rows place one body on each side of both
        // the default cap and a 2 KiB cap.
        QTest::newRow("default cap, small body") << 0 << 100 << 200;
        QTest::newRow("default cap, 64 KiB body") << 0 << 64 * 1024 << 413;
        QTest::newRow("2 KiB cap, 1 KiB body") << 2048 << 1024 << 200;
        QTest::newRow("2 KiB cap, 3 KiB body") << 2048 << 3 * 1024 << 413;
    }
    void oversizedBodiesAreRefused() {
        QFETCH(int, cap);
        QFETCH(int, padding);
        QFETCH(int, status);
        TestServer server([cap](Settings& settings) {
            if (cap > 0) {
                // The cap is set in bytes. With 2048, the 1 KiB padding plus the other fields
                // fits, and the 3 KiB padding does not.
                settings.maxBodyBytes = static_cast<std::size_t>(cap);
            }
        });
        // Unknown keys are ignored, so only the size decides.
        const json body{{"username", "pilot"},
                        {"email", "pilot@example.com"},
                        {"password", "secret1"},
                        {"padding", std::string(static_cast<std::size_t>(padding), 'x')}};
        const auto answer = server.api().send("POST", "/api/register.php", body.dump(),
                                              {{"Content-Type", "application/json"}});
        QCOMPARE(answer.status, status);
        // Only refused rows check that nothing changed. A 200 row registers "pilot", so its user
        // count would be 1.
        if (status == 413) {
            QCOMPARE(qs(answer.error()), QString("Request body too large"));
            expectNothingChanged(server);
        }
    }
};

int runHttpInputTests(int argc, char** argv) {
    HttpInputTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "http_input_tests.moc"
