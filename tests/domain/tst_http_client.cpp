/*
 * QtTest cases for NetworkHttpClient run against a local TestHttpServer that replies with canned
 * answers and records each request. Each call's task is driven to completion by runTask, or by
 * failureText when it must fail, and LogCapture collects what the client logs. The cases cover how
 * requests go out, how bodies are decoded, time and size limits, and how connection failures are
 * worded to the caller and to the log.
 */
#include "core/app_error.h"
#include "core/http_client.h"
#include "log_capture.h"
#include "test_http_server.h"
#include "wait_for.h"

#include <QTest>

using namespace std::chrono_literals;
using Reply = TestHttpServer::Reply;

namespace {
// The path is joined as text onto the base URL, so an escaped query such as %20 reaches the server
// as written.
QUrl at(const TestHttpServer& server, const QString& pathAndQuery) {
    return QUrl(server.baseUrl().toString() + pathAndQuery);
}
} // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Three calls against one server: the recorded requests are checked afterwards in the order
    // they arrived.
    void sendsMethodHeadersAndBodyAsGiven() {
        TestHttpServer server;
        server.setReply("POST", "/api/login.php", Reply::json(200, R"({"success":true})"));
        server.setReply("DELETE", "/api/admin_users.php", Reply::json(200, "{}"));
        server.setReply("GET", "/api/admin_logs.php", Reply::json(200, "{}"));
        NetworkHttpClient client;

        const HttpResponse posted = runTask(client.post(
            at(server, "/api/login.php"), {{"Content-Type", "application/json"}, {"X-Trace", "1"}},
            R"({"email":"a@b.c","password":"p"})", 5s));
        QCOMPARE(posted.statusCode, 200);
        QCOMPARE(posted.body, QString(R"({"success":true})"));
        runTask(client.deleteResource(at(server, "/api/admin_users.php"),
                                      {{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}},
                                      R"({"user_id":7})", 5s));
        runTask(client.get(at(server, "/api/admin_logs.php?limit=50&offset=0&action=admin%20ban"),
                           {{"Accept", "application/json"}}, 5s));

        const auto& requests = server.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].body, QByteArray(R"({"email":"a@b.c","password":"p"})"));
        const QList<QByteArray> names = requests[0].headerNames();
        // Headers leave in the order they were given.
        QVERIFY(names.indexOf("Content-Type") < names.indexOf("X-Trace"));
        QCOMPARE(requests[1].method, QByteArray("DELETE"));
        QCOMPARE(requests[1].body, QByteArray(R"({"user_id":7})"));
        QCOMPARE(requests[1].header("Authorization"), QByteArray("Bearer t"));
        // The raw query shows the escape was sent unchanged and not decoded or re-encoded.
        QCOMPARE(requests[2].rawQuery, QString("limit=50&offset=0&action=admin%20ban"));
    }

    // A 401 comes back as an ordinary response with its body, not as a failed task.
    void errorStatusIsAnAnswerNotAFailure() {
        TestHttpServer server;
        server.setReply("GET", "/api/profile.php",
                        Reply::json(401, R"({"success":false,"error":"Invalid token"})"));
        NetworkHttpClient client;
        const HttpResponse response = runTask(client.get(at(server, "/api/profile.php"), {}, 5s));
        QCOMPARE(response.statusCode, 401);
        QCOMPARE(response.body, QString(R"({"success":false,"error":"Invalid token"})"));
    }

    void bodyIsDecodedWithTheNamedCharset_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const QString name = QStringLiteral("Zoë Ångström");
        QTest::newRow("no charset means UTF-8") << QByteArray("application/json") << name.toUtf8() << name;
        QTest::newRow("explicit utf-8") << QByteArray("text/plain; charset=UTF-8") << name.toUtf8() << name;
        // A quoted charset name is honoured: the Latin-1 bytes decode to the same text as the
        // UTF-8 rows.
        QTest::newRow("latin-1 named")
            << QByteArray("text/plain; charset=\"ISO-8859-1\"") << name.toLatin1() << name;
        // An unknown charset name does not fail the call; the body is read as UTF-8.
        QTest::newRow("unknown charset falls back to UTF-8")
            << QByteArray("text/plain; charset=x-unknown") << name.toUtf8() << name;
    }
    void bodyIsDecodedWithTheNamedCharset() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        TestHttpServer server;
        server.setReply("GET", "/name", Reply{200, body, {{"Content-Type", contentType}}});
        NetworkHttpClient client;
        QCOMPARE(runTask(client.get(at(server, "/name"), {}, 5s)).body, expected);
    }

    // Both cases must fail after the 300 ms limit: one never answers, the other answers after 1500
    // ms.
    void timeLimitBoundsTheWholeAnswer_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("hang");
        QTest::newRow("server never answers") << 0 << true;
        QTest::newRow("answer arrives too late") << 1500 << false;
    }
    void timeLimitBoundsTheWholeAnswer() {
        QFETCH(int, delayMs);
        QFETCH(bool, hang);
        TestHttpServer server;
        Reply reply = hang ? Reply::hang() : Reply::json(200, "{}");
        // The delay applies before the reply is sent, so with 1500 ms the answer exists but
        // arrives too late.
        reply.delayMs = delayMs;
        server.setReply("GET", "/slow", reply);
        NetworkHttpClient client;
        LogCapture log;
        QElapsedTimer elapsed;
        elapsed.start();
        // The caller gets a plain message with the limit in seconds; 300 ms is written as 0.3 s.
        const QString failure = failureText(client.get(at(server, "/slow"), {}, 300ms));
        QCOMPARE(failure, QString("Exception: The server did not answer within 0.3 s"));
        QCOMPARE(log.lines(), QStringList({"HTTP request failed: GET " + at(server, "/slow").toString() +
                                           ": no complete answer within 0.3 s"}));
        // Finishing well under the 1500 ms delay shows the limit ended the wait and the client did
        // not wait for the answer.
        QVERIFY(elapsed.elapsed() < 1200);
    }

    // The error says what happened in plain words; Qt's own account goes to the log.
    void connectionFailuresRaise() {
        TestHttpServer server;
        server.setReply("GET", "/drop", Reply::closeConnection());
        server.setReply("GET", "/cut", Reply::cutOffMidBody(R"({"aircraft":"Airbus A320"})"));
        NetworkHttpClient client;
        LogCapture log;
        QVERIFY(failureText(client.get(at(server, "/drop"), {}, 5s))
                    .startsWith("Exception: Could not reach the server"));
        // Headers and half a body, then the line goes dead: no answer, not a short one.
        QVERIFY(failureText(client.get(at(server, "/cut"), {}, 5s))
                    .startsWith("Exception: The server's answer broke off"));
        // Nothing listens on port 1.
        QCOMPARE(failureText(client.get(QUrl("http://127.0.0.1:1/x?key=secret"), {}, 5s)),
                 QString("Exception: Could not reach the server (connection refused)"));
        // Each of the three failures writes one log line, which holds Qt's own wording after the
        // plain one.
        QCOMPARE(log.lines().size(), 3);
        QVERIFY2(log.lines()[1].startsWith("HTTP request failed: GET " + at(server, "/cut").toString() +
                                           ": the answer broke off: "),
                 qPrintable(log.lines()[1]));
        // The logged URL stops at the path: the key query given in the request does not appear in
        // the log.
        QVERIFY2(
            log.lines()[2].startsWith("HTTP request failed: GET http://127.0.0.1:1/x: Connection refused"),
            qPrintable(log.lines()[2]));
    }

    // A large answer reaches the caller as bytes; its text is decoded on a worker.
    void largeAnswerIsHandedOverUndecoded() {
        const QString line = QStringLiteral("Zoë Ångström ");
        QString text;
        // text.size() counts characters, and Latin-1 stores one byte each, so the raw body ends up
        // just over largeBodyBytes.
        while (text.size() <= HttpResponse::largeBodyBytes)
            text += line;
        TestHttpServer server;
        server.setReply("GET", "/feed",
                        Reply{200, text.toLatin1(), {{"Content-Type", "text/plain; charset=ISO-8859-1"}}});
        server.setReply("GET", "/small",
                        Reply{200, line.toLatin1(), {{"Content-Type", "text/plain; charset=ISO-8859-1"}}});
        NetworkHttpClient client;
        const HttpResponse large = runTask(client.get(at(server, "/feed"), {}, 5s));
        QVERIFY(!large.hasText());
        QVERIFY(large.body.isEmpty());
        QCOMPARE(large.rawBody, text.toLatin1());
        // textOf decodes the kept bytes with the named charset and gives the same text as a small
        // answer gets at once.
        QCOMPARE(runTask(textOf(large)), text);
        const HttpResponse small = runTask(client.get(at(server, "/small"), {}, 5s));
        QVERIFY(small.hasText());
        QCOMPARE(small.body, line);
        QCOMPARE(runTask(textOf(small)), line);
    }

    void oversizedAnswerIsRefused() {
        TestHttpServer server;
        server.setReply("GET", "/big", Reply::json(200, QByteArray(4096, 'x')));
        server.setReply("GET", "/small", Reply::json(200, QByteArray(1000, 'x')));
        // The constructor argument caps the body at 2048 bytes: the 4096-byte answer fails and the
        // 1000-byte one passes.
        NetworkHttpClient client(2048);
        QVERIFY(failureText(client.get(at(server, "/big"), {}, 5s)).contains("larger than"));
        QCOMPARE(runTask(client.get(at(server, "/small"), {}, 5s)).body.size(), 1000);
    }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "tst_http_client.moc"
