// The transport's limits: header size and count, body size whatever the transfer
// coding, request deadline, idle keep-alive timeout and connection caps. Slow or greedy
// clients must not hold up anybody else.
#include "http/http_server.h"
#include "support/raw_connection.h"
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace avilune::server;
using namespace avilune::server::testing;

namespace {

const std::string loginHead =
    "POST /api/login.php HTTP/1.1\r\nHost: test\r\nContent-Type: application/json\r\n";

// Frames a body as one chunk followed by the closing zero chunk. std::hex affects only the size,
// so the 52-byte login JSON used below goes out as "34\r\n", then the body, then "\r\n0\r\n\r\n".
std::string chunked(const std::string& body) {
    std::ostringstream text;
    text << std::hex << body.size() << "\r\n" << body << "\r\n0\r\n\r\n";
    return text.str();
}

// This is a complete chunked GET header, blank line included. The rows below follow it with
// nothing but chunk lines, extensions and trailers.
const std::string chunkedVersionHead =
    "GET /checklists/version.json HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: chunked\r\n\r\n";

// An HTTP server on its own routes, for handlers that misbehave as no real route should.
class StandaloneServer {
public:
    // Port 0 lets bind() pick a free port and return it. The serving thread starts only after
    // bind, so port() is valid as soon as the constructor returns. server_ is built from the
    // members settings_ and routes_, which is why they are declared before it.
    explicit StandaloneServer(RouteTable routes) : routes_(std::move(routes)) {
        settings_.port = 0;
        settings_.accessLog = false;
        settings_.httpThreads = 4;
        server_ = std::make_unique<HttpServer>(settings_, routes_);
        port_ = server_->bind();
        serving_ = std::thread([this] { server_->serve(); });
    }
    // stop() has to come before join(): serve() runs until it is stopped, so joining first would
    // wait forever.
    ~StandaloneServer() {
        server_->stop();
        serving_.join();
    }
    int port() const { return port_; }

private:
    Settings settings_;
    RouteTable routes_;
    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
    std::thread serving_;
};

} // namespace

class TransportLimitTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is a login request and the status expected. 401 means the body was read and the
    // wrong password judged; 413 means the cap refused the request first. Row three sends 40
    // chunks of 0x400 = 1024 bytes, 40 KiB in all, none large on its own, so only a running total
    // can catch it. The last row declares 8388608 bytes and sends none, so the answer must come
    // from the header alone.
    void bodiesOverTheCapAreRefusedUnread_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const std::string json = R"({"email":"pilot@example.com","password":"wrong-one"})";
        QTest::newRow("chunked, small")
            << QByteArray::fromStdString(loginHead + "Transfer-Encoding: chunked\r\n\r\n" + chunked(json))
            << 401;
        // Declares 8 MiB and sends 64 KiB: the answer must come without the rest.
        QTest::newRow("chunked, 8 MiB declared")
            << QByteArray::fromStdString(loginHead + "Transfer-Encoding: chunked\r\n\r\n800000\r\n" +
                                         std::string(64 * 1024, 'x'))
            << 413;
        QTest::newRow("chunked, many small chunks over the cap") << QByteArray::fromStdString([] {
            std::string request = loginHead + "Transfer-Encoding: chunked\r\n\r\n";
            for (int i = 0; i < 40; ++i) {
                request += "400\r\n" + std::string(1024, 'x') + "\r\n";
            }
            return request;
        }()) << 413;
        QTest::newRow("length of 8 MiB declared, nothing sent")
            << QByteArray::fromStdString(loginHead + "Content-Length: 8388608\r\n\r\n") << 413;
    }
    // Sends only the header with Expect: 100-continue, then waits for the interim line before
    // sending the body. A server that waited for the body first would leave receive(1000) empty
    // and fail the comparison.
    void expectContinueIsAnswered() {
        TestServer server;
        RawConnection connection(server.api().port());
        const std::string json = R"({"email":"pilot@example.com","password":"wrong-one"})";
        QVERIFY(connection.send(loginHead + "Expect: 100-continue\r\nContent-Length: " +
                                std::to_string(json.size()) + "\r\n\r\n"));
        // The interim answer comes at once, without the body.
        QCOMPARE(qs(connection.receive(1000)), QString("HTTP/1.1 100 Continue\r\n\r\n"));
        QVERIFY(connection.send(json));
        QCOMPARE(statusOf(connection.receive(2000)), 401);
    }

    // Everything other than plain chunked is refused here. That includes identity, an empty value,
    // and gzip listed before chunked.
    void unknownTransferCodingsAreRefused_data() {
        QTest::addColumn<QString>("coding");
        QTest::newRow("gzip") << "gzip";
        QTest::newRow("identity") << "identity";
        QTest::newRow("gzip before chunked") << "gzip, chunked";
        QTest::newRow("empty") << "";
    }
    void unknownTransferCodingsAreRefused() {
        QFETCH(QString, coding);
        TestServer server;
        RawConnection connection(server.api().port());
        const std::string json = R"({"email":"pilot@example.com","password":"wrong-one"})";
        QVERIFY(connection.send(loginHead + "Transfer-Encoding: " + coding.toStdString() + "\r\n\r\n" +
                                chunked(json)));
        // Refused, and the connection closed: its framing cannot be trusted.
        QCOMPARE(statusOf(connection.receive(5000)), 400);
    }

    // The activity_log count shows whether the login handler ran. The 401 row must leave one row;
    // the 413 rows must leave none, because the cap refused them before the handler saw them.
    void bodiesOverTheCapAreRefusedUnread() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        TestServer server;
        RawConnection connection(server.api().port());
        connection.send(request.toStdString());
        const auto answer = connection.receive(3000);
        QCOMPARE(statusOf(answer), status);
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM activity_log"),
                 std::int64_t{status == 401 ? 1 : 0});
    }

    // Each filler header is "X-Filler-<i>: " plus length bytes of 'f'. Ten of 20 bytes pass. Two
    // hundred of only 4 bytes fail on their count, and a single one of 20 KiB fails on its size.
    void headersAreLimited_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("status");
        QTest::newRow("a few") << 10 << 20 << 200;
        QTest::newRow("too many small ones") << 200 << 4 << 431;
        QTest::newRow("one too long") << 1 << 20 * 1024 << 431;
    }
    // Connection: close is appended last, so the accepted row ends its connection after one
    // answer.
    void headersAreLimited() {
        QFETCH(int, count);
        QFETCH(int, length);
        QFETCH(int, status);
        TestServer server;
        std::string request = "GET /checklists/version.json HTTP/1.1\r\nHost: test\r\n";
        for (int i = 0; i < count; ++i) {
            request += "X-Filler-" + std::to_string(i) + ": " +
                       std::string(static_cast<std::size_t>(length), 'f') + "\r\n";
        }
        RawConnection connection(server.api().port());
        connection.send(request + "Connection: close\r\n\r\n");
        QCOMPARE(statusOf(connection.receive(3000)), status);
    }

    // Trailers and chunk extensions arrive after the header yet count against the same limits.
    // Seventy trailer fields breach the field count, and one 64 KiB field or extension breaches
    // the size. Two hundred chunks, each with a 102-byte extension, add up to about 20 KiB even
    // though each is short. The first row, with "2;note=x" and one short trailer, must still get
    // 200.
    void trailersAndChunkExtensionsCountAsHeader_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("short trailer and extension")
            << QByteArray::fromStdString(chunkedVersionHead + "2;note=x\r\n{}\r\n0\r\nX-Sum: 1\r\n\r\n")
            << 200;
        QTest::newRow("one 64 KiB trailer field")
            << QByteArray::fromStdString(chunkedVersionHead + "0\r\nX-Big: " + std::string(64 * 1024, 't') +
                                         "\r\n\r\n")
            << 431;
        QTest::newRow("a megabyte of short trailer fields") << QByteArray::fromStdString([] {
            std::string request = chunkedVersionHead + "0\r\n";
            for (int i = 0; i < 100000; ++i) {
                request += "T" + std::to_string(i) + ": 1\r\n";
            }
            return request + "\r\n";
        }()) << 431;
        QTest::newRow("more trailer fields than header fields allowed") << QByteArray::fromStdString([] {
            std::string request = chunkedVersionHead + "0\r\n";
            for (int i = 0; i < 70; ++i) {
                request += "T" + std::to_string(i) + ": 1\r\n";
            }
            return request + "\r\n";
        }()) << 431;
        QTest::newRow("one 64 KiB chunk extension")
            << QByteArray::fromStdString(chunkedVersionHead + "1;" + std::string(64 * 1024, 'e') +
                                         "\r\nx\r\n0\r\n\r\n")
            << 431;
        QTest::newRow("short extensions on many chunks") << QByteArray::fromStdString([] {
            std::string request = chunkedVersionHead;
            for (int i = 0; i < 200; ++i) {
                request += "1;" + std::string(100, 'e') + "\r\nx\r\n";
            }
            return request + "0\r\n\r\n";
        }()) << 431;
    }
    // The inner scope closes the raw connection before the follow-up request, which must still get
    // 200 from the same server.
    void trailersAndChunkExtensionsCountAsHeader() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        TestServer server;
        {
            RawConnection connection(server.api().port());
            connection.send(request.toStdString());
            QCOMPARE(statusOf(connection.receive(3000)), status);
        }
        // The server goes on.
        QCOMPARE(server.api().get("/checklists/version.json").status, 200);
    }

    // A valid token sent as a trailer field must not authenticate the request. The profile route
    // answers 401 as if no Authorization had been sent.
    void trailerFieldsAreNotHeaderFields() {
        TestServer server;
        const auto account = server.registerAccount("trailing");
        RawConnection connection(server.api().port());
        connection.send("GET /api/profile.php HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: chunked\r\n\r\n"
                        "0\r\nAuthorization: Bearer " +
                        account.token + "\r\n\r\n");
        QCOMPARE(statusOf(connection.receive(3000)), 401);
    }

    void aFailingHandlerEndsOnlyItsConnection_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("status");
        // Answered as an internal error.
        QTest::newRow("throws what is no std::exception") << "throw" << 500;
        // Cannot be written, so the connection closes without an answer.
        QTest::newRow("answers a header over 64 KiB") << "header" << 0;
    }
    // Three rounds check that a failing request does not use up the server: after each failure, a
    // fresh connection to /fine must still get 200. The handler throws an int rather than a
    // std::exception. The other failure sets a 70 KiB header, and the expected status 0 stands for
    // no status line at all.
    void aFailingHandlerEndsOnlyItsConnection() {
        QFETCH(QString, failure);
        QFETCH(int, status);
        RouteTable routes;
        routes.add("GET", "/fail", [failure](const HttpRequest&, HttpResponse& response) {
            if (failure == "throw") {
                throw 42;
            }
            response.setHeader("X-Huge", std::string(70 * 1024, 'h'));
        });
        routes.add("GET", "/fine",
                   [](const HttpRequest&, HttpResponse& response) { response.body = "fine"; });
        StandaloneServer server(std::move(routes));
        for (int round = 0; round < 3; ++round) {
            RawConnection failing(server.port());
            failing.send("GET /fail HTTP/1.1\r\nHost: test\r\n\r\n");
            QCOMPARE(statusOf(failing.receive(2000)), status);
            RawConnection fine(server.port());
            fine.send("GET /fine HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n");
            QCOMPARE(statusOf(fine.receive(2000)), 200);
        }
    }

    // Eight handler threads and a 2-second request deadline. The per-client cap of 200 lets all 40
    // loopback connections in.
    void slowClientsHoldUpNobody() {
        TestServer server([](Settings& settings) {
            settings.httpThreads = 8;
            settings.requestTimeoutSeconds = 2;
            settings.maxConnectionsPerClient = 200;
        });
        // More drippers than handler threads, each stuck inside its body.
        std::vector<std::unique_ptr<RawConnection>> drippers;
        for (int i = 0; i < 40; ++i) {
            drippers.push_back(std::make_unique<RawConnection>(server.api().port()));
            // Declares 100 body bytes but sends only the 9 of {"email":, leaving each request
            // mid-body.
            drippers.back()->send(loginHead + "Content-Length: 100\r\n\r\n{\"email\":");
        }
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(server.api().get("/checklists/version.json").status, 200);
        }
        const auto took = std::chrono::steady_clock::now() - started;
        // Six ordinary requests finishing within one second show that the 40 stuck requests hold
        // no handler thread.
        QVERIFY2(took < std::chrono::seconds(1), "ordinary requests waited behind slow clients");
        // The deadline covers the whole request, however slowly it drips.
        for (auto& dripper : drippers) {
            // One more byte goes out from each dripper; if the deadline restarted on progress,
            // these connections would stay open. The first dripper started earliest, so it must
            // close within 4 seconds and the last within 1 second more.
            dripper->send("\"");
        }
        QVERIFY(drippers.front()->closedWithin(4000));
        QVERIFY(drippers.back()->closedWithin(1000));
    }

    // maxConnections of 60 is below the 96 flood connections, so the server stays full. The
    // per-client cap of 1000 keeps the per-address limit out of the way.
    void wholeRequestsAreServedDuringASlowClientFlood() {
        TestServer server([](Settings& settings) {
            settings.maxConnections = 60;
            settings.maxConnectionsPerClient = 1000;
        });
        // Twelve addresses keep eight connections each open, one byte every 100 ms,
        // reconnecting whenever the server closes or refuses one.
        std::atomic<bool> flooding{true};
        std::atomic<int> reopened{0};
        std::thread flood([&] {
            std::vector<std::unique_ptr<RawConnection>> drippers(96);
            while (flooding) {
                // Checking flooding inside the pass lets the thread stop after one slot instead of
                // a whole pass.
                for (std::size_t i = 0; i < drippers.size() && flooding; ++i) {
                    // An empty slot or a failed send means the connection was closed or never
                    // opened, so it is dialled again.
                    if (!drippers[i] || !drippers[i]->send("x")) {
                        try {
                            drippers[i] = std::make_unique<RawConnection>(
                                server.api().port(), "127.0.0." + std::to_string(2 + i / 8));
                            // The header line is never finished, only extended by one "x" per
                            // pass, so the request never completes.
                            drippers[i]->send(loginHead + "X-Slow: ");
                            ++reopened;
                        } catch (const std::runtime_error&) {
                            // A refused dial leaves the slot empty, and the next pass retries it.
                            drippers[i].reset();
                        }
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        // The flood has filled the server.
        QTRY_VERIFY_WITH_TIMEOUT(reopened >= 96, 10000);
        // The extra half second keeps the flood's reconnecting under way while the ordinary
        // requests are made.
        QTest::qWait(500);
        int answered = 0;
        for (int i = 0; i < 20; ++i) {
            answered += server.api().get("/checklists/version.json").status == 200 ? 1 : 0;
        }
        flooding = false;
        flood.join();
        // At least half of the 20 ordinary requests must be answered while the flood runs.
        QVERIFY2(answered >= 10, qPrintable(QString("%1 of 20 answered").arg(answered)));
    }

    // The 60-second request deadline keeps that limit out of play, so only the 1-second write
    // timeout can close this connection.
    void answersNobodyReadsCloseTheConnection() {
        TestServer server([](Settings& settings) {
            settings.requestTimeoutSeconds = 60;
            settings.writeTimeoutSeconds = 1;
        });
        RawConnection connection(server.api().port());
        // Far more answer bytes than the socket buffers hold, none of them read.
        std::string requests;
        // A thousand pipelined requests go out in one send, and their answers are left unread
        // while the server writes.
        for (int i = 0; i < 1000; ++i) {
            requests += "GET /checklists/a320.json HTTP/1.1\r\nHost: test\r\n\r\n";
        }
        QVERIFY(connection.send(requests));
        // The write stays stalled for 4 seconds, well past the 1-second write timeout, before
        // anything is read.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const auto received = connection.receive(5000);
        int answers = 0;
        // Counts the status lines that arrived before the close; each search starts one byte past
        // the last hit.
        for (auto at = received.find("HTTP/1.1 200"); at != std::string::npos;
             at = received.find("HTTP/1.1 200", at + 1)) {
            ++answers;
        }
        // Closed once an answer could not be written for a second, long before the last.
        QVERIFY2(answers < 1000, qPrintable(QString::number(answers)));
        QCOMPARE(server.api().get("/checklists/version.json").status, 200);
    }

    void idleKeepAliveConnectionsAreClosed() {
        // With a 1-second keep-alive timeout, the connection must close within 2.5 seconds of the
        // answer without any further request.
        TestServer server([](Settings& settings) { settings.keepAliveTimeoutSeconds = 1; });
        RawConnection connection(server.api().port());
        connection.send("GET /checklists/version.json HTTP/1.1\r\nHost: test\r\n\r\n");
        QCOMPARE(statusOf(connection.receive(500)), 200);
        QVERIFY(connection.closedWithin(2500));
    }

    // Three connections are opened in both rows. All come from loopback, so the per-client row
    // hits its cap of 3 and the total row hits its total cap of 3.
    void connectionsAreCapped_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("perClient");
        QTest::newRow("per client") << 100 << 3;
        QTest::newRow("in total") << 3 << 100;
    }
    void connectionsAreCapped() {
        QFETCH(int, total);
        QFETCH(int, perClient);
        TestServer server([&](Settings& settings) {
            settings.maxConnections = static_cast<std::size_t>(total);
            settings.maxConnectionsPerClient = static_cast<std::size_t>(perClient);
        });
        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < 3; ++i) {
            open.push_back(std::make_unique<RawConnection>(server.api().port()));
        }
        // The fourth connection sends nothing; the refusal arrives unasked, as a 503 containing
        // "Too many connections".
        RawConnection extra(server.api().port());
        const auto refused = extra.receive(2000);
        QCOMPARE(statusOf(refused), 503);
        QVERIFY(refused.find("Too many connections") != std::string::npos);

        // A connection that goes frees its place.
        open.pop_back();
        int status = 0;
        // The freed place may take a moment to register, so the loop tries up to 50 times, 20 ms
        // apart, about one second in all. The api() request also comes from loopback, so in the
        // per-client row it needs the freed place.
        for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
            QTest::qWait(20);
            status = server.api().get("/checklists/version.json").status;
        }
        QCOMPARE(status, 200);
    }
};

// Runs this suite alone and returns QTest::qExec's result, which is nonzero when a test failed.
int runTransportLimitTests(int argc, char** argv) {
    TransportLimitTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "transport_limit_tests.moc"
