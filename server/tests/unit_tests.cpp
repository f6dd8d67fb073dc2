// Parts of the server that need no running server: settings, SQL text, checklist file
// rules, the shipped checklist files, secrets and SMTP delivery.
#include "checklists/checklist_format.h"
#include "config/settings_loader.h"
#include "core/log.h"
#include "core/log_text.h"
#include "core/time_text.h"
#include "db/placeholders.h"
#include "http/client_address.h"
#include "http/connection_registry.h"
#include "http/route_table.h"
#include "http/url_text.h"
#include "mail/sealed_mail.h"
#include "mail/smtp_mailer.h"
#include "security/secrets.h"
#include "security/worker_pool.h"
#include "store/activity_log_table.h"
#include "support/fake_smtp_relay.h"
#include "support/manual_clock.h"
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

#include <fstream>
#include <future>
#include <set>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

class SettingsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The file sets port 9000 and the environment 9100, and the environment wins. OTHER_PORT lacks
    // the prefix and is ignored. The changelog is split at '|', each part trimmed and empty parts
    // dropped, giving three entries. With smtp chosen but no port or security given, the defaults
    // 587 and STARTTLS apply.
    void fileThenEnvironment() {
        const auto file = std::filesystem::temp_directory_path() / "avilune-settings-test.conf";
        std::ofstream(file) << "# comment\n"
                               "port = 9000\n"
                               "listen_address = 0.0.0.0\n"
                               "release_changelog = First | Second |  | Third \n"
                               "mail_transport = smtp\n"
                               "smtp_host = relay.example.com\n";
        std::string port = "AVILUNE_SERVER_PORT=9100";
        std::string ignored = "OTHER_PORT=1";
        // A null-terminated array of "NAME=value" strings, the same shape as the process
        // environment.
        char* environment[] = {port.data(), ignored.data(), nullptr};
        const auto settings = loadSettings(file, environment);
        // The file is removed before the checks, so a failing comparison leaves nothing behind.
        std::filesystem::remove(file);
        QCOMPARE(settings.port, 9100);
        QCOMPARE(qs(settings.listenAddress), QString("0.0.0.0"));
        QCOMPARE(settings.release.changelog, (std::vector<std::string>{"First", "Second", "Third"}));
        QVERIFY(settings.mailTransport == MailTransport::smtp);
        QCOMPARE(settings.smtp.port, 587);
        QVERIFY(settings.smtp.security == SmtpSecurity::starttls);
    }

    // An empty set of values yields every default. The outbox resolves under dataDir, and the
    // database URL stays empty.
    void defaultsMatchTheAppsDevelopmentAddresses() {
        const auto settings = settingsFromValues({});
        QCOMPARE(qs(settings.listenAddress), QString("127.0.0.1"));
        QCOMPARE(settings.port, 8787);
        QCOMPARE(qs(settings.checklistBasePath), QString("/checklists"));
        QVERIFY(settings.mailTransport == MailTransport::outbox);
        QCOMPARE(settings.resolvedOutboxDir(), settings.dataDir / "outbox");
        QVERIFY(settings.databaseUrl.empty());
        QCOMPARE(settings.release.buildNumber, 11LL);
    }

    // Each row pairs one key with a bad value, and the error message must name the key at fault.
    void invalidValuesAreRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("unknown key") << "prot"
                                     << "80";
        QTest::newRow("port not a number") << "port"
                                           << "eighty";
        QTest::newRow("port out of range") << "port"
                                           << "70000";
        QTest::newRow("flag") << "access_log"
                              << "maybe";
        QTest::newRow("transport") << "mail_transport"
                                   << "pigeon";
        QTest::newRow("smtp without host") << "mail_transport"
                                           << "smtp";
        QTest::newRow("base path without slash") << "checklist_base_path"
                                                 << "checklists";
        QTest::newRow("base path with trailing slash") << "checklist_base_path"
                                                       << "/checklists/";
        QTest::newRow("tiny body cap") << "max_body_bytes"
                                       << "10";
        QTest::newRow("no pause between mail attempts") << "mail_retry_seconds"
                                                        << "0";
    }
    // settingsFromValues must throw std::runtime_error. For smtp without a host, the fault lies in
    // the missing smtp_host, so that name is searched for instead of the key.
    void invalidValuesAreRefused() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        try {
            settingsFromValues({{key.toStdString(), value.toStdString()}});
            QFAIL("accepted");
        } catch (const std::runtime_error& error) {
            QVERIFY2(
                std::string(error.what())
                        .find(key == "mail_transport" && value == "smtp" ? "smtp_host" : key.toStdString()) !=
                    std::string::npos,
                error.what());
        }
    }
};

class SqlTextTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each '?' outside single quotes becomes $1, $2, … in order. In the escape row the literal is
    // a single backslash between quotes. If that backslash were read as escaping the closing
    // quote, the LIMIT mark would count as quoted and stay unnumbered.
    void placeholdersAreNumbered_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "a = ? AND b = ?"
                               << "a = $1 AND b = $2";
        QTest::newRow("quoted mark kept") << "x LIKE '?%' AND y = ?"
                                          << "x LIKE '?%' AND y = $1";
        QTest::newRow("escape literal") << "a LIKE ? ESCAPE '\\' LIMIT ?"
                                        << "a LIKE $1 ESCAPE '\\' LIMIT $2";
        QTest::newRow("none") << "SELECT 1"
                              << "SELECT 1";
    }
    void placeholdersAreNumbered() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(qs(numberedPlaceholders(sql.toStdString())), expected);
    }

    // prefixPattern escapes %, _ and backslash with a backslash and appends one %. The last row's
    // input is "%" followed by one backslash, which gives "\%", then "\\", then "%". An empty
    // prefix becomes a lone % that matches everything.
    void prefixPatternsEscapeWildcards_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("empty") << ""
                               << "%";
        QTest::newRow("word") << "admin"
                              << "admin%";
        QTest::newRow("underscore") << "admin_"
                                    << "admin\\_%";
        QTest::newRow("percent and backslash") << "%\\"
                                               << "\\%\\\\%";
    }
    void prefixPatternsEscapeWildcards() {
        QFETCH(QString, prefix);
        QFETCH(QString, pattern);
        QCOMPARE(qs(prefixPattern(prefix.toStdString())), pattern);
    }

    // Epoch seconds are printed as "YYYY-MM-DD HH:MM:SS" in UTC, whatever the machine's time zone,
    // with no zone suffix.
    void timesAreWrittenInUtc() {
        QCOMPARE(qs(utcTimeText(0)), QString("1970-01-01 00:00:00"));
        QCOMPARE(qs(utcTimeText(1'700'000'000)), QString("2023-11-14 22:13:20"));
    }
};

class ChecklistFileTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // readable is true when checklistFileProblem finds nothing. Null values and unknown keys are
    // tolerated. A wrong type anywhere, a top-level array, or two checklists sharing an id is a
    // problem.
    void problemsAreFound_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("nulls everywhere")
            << QByteArray(
                   R"({"version":null,"checklists":[{"id":null,"items":[{"is_note":null}],"notes":null}]})")
            << true;
        QTest::newRow("unknown keys")
            << QByteArray(R"({"description":"x","checklists":[{"extra":1}]})") << true;
        QTest::newRow("top level array") << QByteArray("[]") << false;
        QTest::newRow("number as name") << QByteArray(R"({"checklists":[{"name":5}]})") << false;
        QTest::newRow("items as object") << QByteArray(R"({"checklists":[{"items":{}}]})") << false;
        QTest::newRow("item not object") << QByteArray(R"({"checklists":[{"items":["x"]}]})") << false;
        QTest::newRow("text as is_note")
            << QByteArray(R"({"checklists":[{"items":[{"is_note":"true"}]}]})") << false;
        QTest::newRow("number in notes") << QByteArray(R"({"checklists":[{"notes":["a",1]}]})") << false;
        QTest::newRow("checklists as text") << QByteArray(R"({"checklists":"none"})") << false;
        QTest::newRow("duplicate ids") << QByteArray(R"({"checklists":[{"id":"a"},{"id":"a"}]})") << false;
    }
    void problemsAreFound() {
        QFETCH(QByteArray, document);
        QFETCH(bool, readable);
        // json::parse throws on malformed text, so every row must be valid JSON; only the
        // structure is under test.
        const auto problem = checklistFileProblem(json::parse(document.toStdString()));
        QCOMPARE(!problem.has_value(), readable);
    }

    void shippedFilesCoverAFlightForSimulationOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("aircraft");
        QTest::newRow("a320") << "a320"
                              << "Airbus A320-200";
        QTest::newRow("b738") << "b738"
                              << "Boeing 737-800";
        QTest::newRow("a339") << "a339"
                              << "Airbus A330-900";
    }
    // Each shipped file is read from the source directory and must pass the same file rules as any
    // upload, then declare the aircraft given in the row.
    void shippedFilesCoverAFlightForSimulationOnly() {
        QFETCH(QString, name);
        QFETCH(QString, aircraft);
        std::ifstream in(shippedChecklistDir() / (name.toStdString() + ".json"));
        const auto document = json::parse(in);
        QVERIFY(!checklistFileProblem(document));
        QCOMPARE(qs(document["aircraft"]), aircraft);

        // The phase texts the app recognises, in flight order.
        const std::vector<std::string> phaseOrder = {
            "cockpit_preparation", "before_start", "after_start", "taxi", "line_up", "approach", "landing",
            "after_landing",       "parking",      "securing"};
        // positions holds each checklist's index in phaseOrder, and phases collects the distinct
        // phases seen.
        std::vector<std::size_t> positions;
        std::set<std::string> phases;
        bool simulationNote = false;
        std::size_t standardItems = 0;
        for (const auto& checklist : document["checklists"]) {
            const auto phase = checklist["phase"].get<std::string>();
            // A phase outside the list fails the test, with the phase text as the message.
            const auto found = std::find(phaseOrder.begin(), phaseOrder.end(), phase);
            QVERIFY2(found != phaseOrder.end(), phase.c_str());
            positions.push_back(static_cast<std::size_t>(found - phaseOrder.begin()));
            phases.insert(phase);
            for (const auto& item : checklist["items"]) {
                // A missing is_note counts as false. Notes only feed the SIMULATION check; every
                // other item needs a non-empty challenge and response.
                if (item.value("is_note", false)) {
                    simulationNote |=
                        item["challenge"].get<std::string>().find("SIMULATION") != std::string::npos;
                } else {
                    QVERIFY(!item["challenge"].get<std::string>().empty());
                    QVERIFY(!item["response"].get<std::string>().empty());
                    ++standardItems;
                }
            }
        }
        // is_sorted allows repeats, so several checklists may share a phase as long as none goes
        // back to an earlier one. phases.size() equal to the list's ten entries means every phase
        // is covered.
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
        QCOMPARE(phases.size(), phaseOrder.size());
        QVERIFY(simulationNote);
        QVERIFY(standardItems >= 60);
        // Both a note item and the source field must carry the SIMULATION warning.
        QVERIFY(document["source"].get<std::string>().find("SIMULATION") != std::string::npos);
    }
};

class SecretsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tokens must be 64 lowercase hex characters, and all 200 must differ. Codes are six digits, a
    // million possible values. Among 200 draws only about 0.02 collisions are expected, so
    // requiring more than 150 distinct codes catches only a badly skewed generator.
    void tokensAndCodesAreRandomAndWellFormed() {
        std::set<std::string> tokens;
        std::set<std::string> codes;
        for (int i = 0; i < 200; ++i) {
            const auto token = newSessionToken();
            QVERIFY(std::regex_match(token, std::regex("[0-9a-f]{64}")));
            tokens.insert(token);
            const auto code = newNumericCode();
            QVERIFY(std::regex_match(code, std::regex("[0-9]{6}")));
            codes.insert(code);
        }
        QCOMPARE(tokens.size(), std::size_t{200});
        QVERIFY(codes.size() > 150);
    }

    // Every argument of codeDigest must change the digest. The same code for account 8, for
    // another purpose, with one digit off, or under another key must not compare equal. The
    // comparison goes through sameDigest rather than ==.
    void digestsAreBoundToAccountAndPurpose() {
        const std::string key(32, 'k');
        const auto digest = codeDigest(key, "123456", 7, "verify_email");
        QVERIFY(sameDigest(digest, codeDigest(key, "123456", 7, "verify_email")));
        QVERIFY(!sameDigest(digest, codeDigest(key, "123456", 8, "verify_email")));
        QVERIFY(!sameDigest(digest, codeDigest(key, "123456", 7, "reset_password")));
        QVERIFY(!sameDigest(digest, codeDigest(key, "123457", 7, "verify_email")));
        // Without the server's key the digest cannot be recomputed.
        QVERIFY(!sameDigest(digest, codeDigest(std::string(32, 'x'), "123456", 7, "verify_email")));
        // This only checks that the stored form differs from the token itself.
        QVERIFY(tokenDigest("abc") != "abc");
    }

    // Sealing the same message twice must give different text, yet both seals open with the key
    // and give back the recipient, subject and body unchanged.
    void queuedMailOpensOnlyWithItsServerKey() {
        const std::string key(32, 'k');
        const MailMessage message{"pilot@example.com", "Your code", "Hello,\n\n    424242\n"};
        const auto sealed = sealMail(message, key);
        QVERIFY(sealed != sealMail(message, key));
        const auto opened = openMail(sealed, key);
        QVERIFY(opened);
        QCOMPARE(qs(opened->to), qs(message.to));
        QCOMPARE(qs(opened->subject), qs(message.subject));
        QCOMPARE(qs(opened->body), qs(message.body));
        QVERIFY(!openMail(sealed, std::string(32, 'x')));
        // Flips one character in the middle: to '1' if it was '0', and to '0' otherwise, so it
        // always changes. openMail must then refuse rather than return altered mail. Text that is
        // not hex is refused too.
        auto damaged = sealed;
        damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == '0' ? '1' : '0';
        QVERIFY(!openMail(damaged, key));
        QVERIFY(!openMail("not hex", key));
    }
};

class WorkerPoolTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One worker and, as the test's own comment says, room for one waiting job. The started
    // promise makes sure the worker is busy before the two contenders are submitted, so exactly
    // one of them can wait.
    void refusesJobsBeyondTheWaitingLimit() {
        WorkerPool pool(1, 1);
        std::promise<void> release;
        const auto released = release.get_future().share();
        std::promise<void> started;
        auto holding = std::async(std::launch::async, [&] {
            return pool.run([&] {
                started.set_value();
                released.wait();
                return 1;
            });
        });
        started.get_future().wait();
        // The worker is held and one job may wait, so one of these two is refused at once.
        auto first = std::async(std::launch::async, [&] { return pool.run([] { return 2; }); });
        auto second = std::async(std::launch::async, [&] { return pool.run([] { return 3; }); });
        // Polls one job for 10 ms. The loop spins until either future is ready or 10 seconds pass.
        // The refused job finishes at once by throwing Busy, while the accepted one blocks until
        // release.
        const auto ready = [](std::future<int>& job) {
            return job.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready(first) && !ready(second) && std::chrono::steady_clock::now() < deadline) {
        }
        const bool firstRefused = ready(first);
        QVERIFY(firstRefused || ready(second));
        // Which of the two is refused depends on thread timing, so both orders are accepted. The
        // waiting job must then return its own value once the worker is free.
        auto& refused = firstRefused ? first : second;
        auto& waiting = firstRefused ? second : first;
        QVERIFY_THROWS_EXCEPTION(WorkerPool::Busy, refused.get());
        // Releasing the held job lets the worker finish it with 1 and then take the waiting job.
        release.set_value();
        QCOMPARE(holding.get(), 1);
        QCOMPARE(waiting.get(), firstRefused ? 3 : 2);
    }
};

class SmtpMailerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sender is given with a display name, yet the envelope sender must be the bare address.
    // The body's "\n" line ends must reach the relay as "\r\n", and the subject must travel as a
    // header line.
    void deliversToTheRelay() {
        FakeSmtpRelay relay;
        SmtpSettings smtp;
        smtp.host = "127.0.0.1";
        smtp.port = relay.port();
        smtp.security = SmtpSecurity::none;
        smtp.timeoutSeconds = 10;
        SmtpMailer mailer(smtp, "Avilune <ops@example.com>", std::make_shared<ManualClock>());
        mailer.send({"pilot@example.com", "Your code", "Hello,\nyour code is 424242.\n"});
        const auto received = relay.received();
        QCOMPARE(qs(received.sender), QString("ops@example.com"));
        QCOMPARE(received.recipients, std::vector<std::string>{"pilot@example.com"});
        QVERIFY(received.data.find("Subject: Your code\r\n") != std::string::npos);
        QVERIFY(received.data.find("your code is 424242.\r\n") != std::string::npos);
    }

    void unreachableRelayIsAnError() {
        SmtpSettings smtp;
        smtp.host = "127.0.0.1";
        // unusedPort() gives a port with nothing listening, so the connect fails and send must
        // throw MailError rather than return.
        smtp.port = FakeSmtpRelay::unusedPort();
        smtp.security = SmtpSecurity::none;
        smtp.timeoutSeconds = 5;
        SmtpMailer mailer(smtp, "ops@example.com", std::make_shared<ManualClock>());
        QVERIFY_THROWS_EXCEPTION(MailError, mailer.send({"pilot@example.com", "Your code", "x"}));
    }
};

class RequestTextTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the method, the path, the expected status and, for 200, the body. With
    // /files/index registered before /files/{name}, the fixed path answers itself. HEAD is served
    // by the GET handler, and ".*" is taken as a plain name. Too few, too many or empty segments
    // give 404, a known path with another method 405, and a million-byte path 414.
    void routesMatchSegmentBySegment_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::newRow("fixed name before the placeholder")
            << "GET" << QByteArray("/files/index") << 200 << "index";
        QTest::newRow("placeholder") << "GET" << QByteArray("/files/a320.json") << 200 << "file a320.json";
        QTest::newRow("HEAD like GET") << "HEAD" << QByteArray("/files/b738.json") << 200 << "file b738.json";
        QTest::newRow("empty segment") << "GET" << QByteArray("/files/") << 404 << "";
        QTest::newRow("one segment too many") << "GET" << QByteArray("/files/a/b") << 404 << "";
        QTest::newRow("one segment too few") << "GET" << QByteArray("/files") << 404 << "";
        QTest::newRow("not a pattern") << "GET" << QByteArray("/files/.*") << 200 << "file .*";
        QTest::newRow("other method") << "POST" << QByteArray("/files/a320.json") << 405 << "";
        QTest::newRow("a million characters") << "GET"
                                              << "/files/" + QByteArray(1000000, 'a') << 414 << "";
        QTest::newRow("a million slashes") << "GET" << QByteArray(1000000, '/') << 414 << "";
    }
    void routesMatchSegmentBySegment() {
        QFETCH(QString, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QString, answer);
        RouteTable routes;
        routes.add("GET", "/files/index",
                   [](const HttpRequest&, HttpResponse& response) { response.body = "index"; });
        // The text matched by the placeholder arrives in pathGroups[0].
        routes.add("GET", "/files/{name}", [](const HttpRequest& request, HttpResponse& response) {
            response.body = "file " + request.pathGroups.at(0);
        });
        HttpRequest request;
        request.method = method.toStdString();
        request.path = path.toStdString();
        // dispatch() is called directly on a hand-built request, with no socket involved.
        const auto response = routes.dispatch(request);
        QCOMPARE(response.status, status);
        if (status == 200) {
            QCOMPARE(qs(response.body), answer);
        }
    }

    void logTextIsEscaped_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("plain") << QByteArray("GET /api/profile.php 200")
                               << QByteArray("GET /api/profile.php 200");
        QTest::newRow("CR LF") << QByteArray("/x\r\nforged") << QByteArray("/x\\x0D\\x0Aforged");
        QTest::newRow("backslash") << QByteArray("a\\x0A") << QByteArray("a\\\\x0A");
        QTest::newRow("escape sequence") << QByteArray("\x1B[2J") << QByteArray("\\x1B[2J");
        QTest::newRow("line separator") << QByteArray("a\xE2\x80\xA8"
                                                      "b")
                                        << QByteArray("a\\u{2028}b");
        QTest::newRow("right-to-left override") << QByteArray("\xE2\x80\xAE"
                                                              "abc")
                                                << QByteArray("\\u{202E}abc");
        QTest::newRow("not UTF-8") << QByteArray("\xFF\xC0\xAF") << QByteArray("\\xFF\\xC0\\xAF");
        QTest::newRow("accented letters stay") << QByteArray("caf\xC3\xA9") << QByteArray("caf\xC3\xA9");
    }
    void logTextIsEscaped() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, logged);
        QCOMPARE(QByteArray::fromStdString(escapedForLog(text.toStdString())), logged);
    }

    void clientAddressFollowsOnlyTrustedProxies_data() {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("forwardedFor");
        QTest::addColumn<QString>("client");
        QTest::newRow("no header") << "203.0.113.5" << QString() << "203.0.113.5";
        QTest::newRow("untrusted peer's header ignored") << "203.0.113.5"
                                                         << "198.51.100.1"
                                                         << "203.0.113.5";
        QTest::newRow("proxy names the client") << "10.0.0.2"
                                                << "198.51.100.1"
                                                << "198.51.100.1";
        QTest::newRow("forged entries in front ignored") << "10.0.0.2"
                                                         << "1.2.3.4, 5.6.7.8, 198.51.100.1"
                                                         << "198.51.100.1";
        QTest::newRow("chain of trusted proxies") << "10.0.0.2"
                                                  << "198.51.100.1, 10.0.0.3"
                                                  << "198.51.100.1";
        QTest::newRow("garbage from a proxy") << "10.0.0.2"
                                              << "not-an-address"
                                              << "10.0.0.2";
        QTest::newRow("IPv4-mapped peer") << "::ffff:203.0.113.5" << QString() << "203.0.113.5";
        QTest::newRow("IPv6 peer by its /64")
            << "2001:db8:1:2:aaaa:bbbb:cccc:dddd" << QString() << "2001:db8:1:2::/64";
        QTest::newRow("IPv6 client behind a proxy by its /64") << "10.0.0.2"
                                                               << "2001:DB8:0:ff::1"
                                                               << "2001:db8:0:ff::/64";
    }
    void clientAddressFollowsOnlyTrustedProxies() {
        QFETCH(QString, peer);
        QFETCH(QString, forwardedFor);
        QFETCH(QString, client);
        const ClientAddressResolver resolver({"10.0.0.2", "10.0.0.3"});
        // A null QString marks a row with no header at all, which becomes std::nullopt.
        const auto header =
            forwardedFor.isNull() ? std::nullopt : std::optional<std::string>(forwardedFor.toStdString());
        QCOMPARE(qs(resolver.resolve(peer.toStdString(), header)), client);
    }

    // A registry of ten places with one per client. A second connection from the same IPv4 address
    // or IPv6 /64 is refused; one from the neighbouring address or /64 is admitted.
    void connectionsCountPerClient_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("same IPv6 /64") << "2001:db8:1:2::99" << false;
        QTest::newRow("next IPv6 /64") << "2001:db8:1:3::1" << true;
        QTest::newRow("same IPv4 address") << "203.0.113.5" << false;
        QTest::newRow("next IPv4 address") << "203.0.113.6" << true;
    }
    void connectionsCountPerClient() {
        QFETCH(QString, second);
        QFETCH(bool, admitted);
        ConnectionRegistry registry(10, 1);
        // The first address is IPv6 or IPv4 to match the family of the row's second address.
        const std::string first = second.contains(':') ? "2001:db8:1:2::1" : "203.0.113.5";
        const auto firstAdmission = registry.tryAdmit(first);
        QVERIFY(firstAdmission);
        QCOMPARE(registry.tryAdmit(second.toStdString()).has_value(), admitted);
        if (!admitted) {
            // The two are one client: the first's place, once freed, is the second's.
            registry.release(firstAdmission->id);
            QVERIFY(registry.tryAdmit(second.toStdString()));
        }
    }

    void fullServerClosesAWaitingConnection_data() {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("newcomer");
        QTest::addColumn<int>("evicted");
        // Each open connection: "client waited-ms" or "client answering"; evicted: the
        // index of the one closed for the newcomer, -1 when it is refused.
        QTest::newRow("from the client holding the most")
            << QStringList{"203.0.113.1 300", "203.0.113.1 500", "203.0.113.1 400", "203.0.113.2 900"}
            << "198.51.100.7" << 1;
        QTest::newRow("not from a client no bigger than the newcomer's would be")
            << QStringList{"203.0.113.1 300", "203.0.113.2 500"} << "198.51.100.7" << -1;
        QTest::newRow("the newcomer's own client is no bigger")
            << QStringList{"203.0.113.1 300", "203.0.113.1 500"} << "203.0.113.1" << -1;
        // Every client holds one connection, no more than the newcomer would. A connection idle a
        // second or more may still go, and of the 1500 and 1200 ms ones the longer, index 1, is
        // chosen.
        QTest::newRow("one that has waited a second or more")
            << QStringList{"203.0.113.1 300", "203.0.113.2 1500", "203.0.113.3 1200"} << "198.51.100.7" << 1;
        QTest::newRow("never one being answered")
            << QStringList{"203.0.113.1 answering", "203.0.113.1 answering", "203.0.113.1 answering"}
            << "198.51.100.7" << -1;
        // A connection stuck writing for 2000 ms goes like an idle one, while one still being
        // answered never does.
        QTest::newRow("an answer the client does not take")
            << QStringList{"203.0.113.1 writing 300", "203.0.113.1 writing 2000", "203.0.113.2 answering"}
            << "198.51.100.7" << 1;
        QTest::newRow("a re-dialling client does not close a patient client's idle connection")
            << QStringList{"203.0.113.1 300", "203.0.113.1 200", "203.0.113.2 300", "203.0.113.2 200",
                           "198.51.100.9 1500"}
            << "203.0.113.1" << -1;
        QTest::newRow("only among clients as big as the newcomer's would be")
            << QStringList{"203.0.113.1 1200", "203.0.113.1 200", "198.51.100.9 1500"} << "203.0.113.2" << 0;
        // With an idle connection of 50 ms and answers begun 200 and 100 ms ago, the idle one,
        // index 1, goes first. In the next row there is no idle connection, so the older of the
        // writing answers, index 0, goes.
        QTest::newRow("an idle connection before an answer only just begun")
            << QStringList{"203.0.113.1 writing 200", "203.0.113.1 50", "203.0.113.1 writing 100"}
            << "198.51.100.7" << 1;
        QTest::newRow("an answer only just begun when nothing else can go")
            << QStringList{"203.0.113.1 writing 200", "203.0.113.1 writing 100", "203.0.113.2 answering"}
            << "198.51.100.7" << 0;
        // The three 2001:db8:: addresses share a /64 and count as one client of three, so the 500
        // ms one, index 1, goes.
        QTest::newRow("an IPv6 /64 is one client")
            << QStringList{"2001:db8::1 300", "2001:db8::2 500", "2001:db8::3 400", "203.0.113.2 900"}
            << "198.51.100.7" << 1;
    }
    // Each description sets up one connection, admitted as a non-proxy client at the fixed time
    // now and attached to a Connection. It is then marked answering, answering and then writing
    // since the given milliseconds, or waiting since them. The registry has exactly open.size()
    // places, so the newcomer arrives at a full server.
    void fullServerClosesAWaitingConnection() {
        QFETCH(QStringList, open);
        QFETCH(QString, newcomer);
        QFETCH(int, evicted);
        // Stands in for a socket. evict() only records the call; the test checks which object the
        // registry chose.
        struct Connection final : Evictable {
            bool closed = false;
            void evict() override { closed = true; }
        };
        const auto now = ConnectionRegistry::Clock::now();
        ConnectionRegistry registry(static_cast<std::size_t>(open.size()), 100);
        std::vector<std::shared_ptr<Connection>> connections;
        for (const auto& description : open) {
            const auto parts = description.split(' ');
            const auto admission = registry.tryAdmit(parts[0].toStdString(), false, now);
            QVERIFY(admission && !admission->evicted);
            connections.push_back(std::make_shared<Connection>());
            registry.attach(admission->id, connections.back());
            if (parts[1] == "answering") {
                QVERIFY(registry.answering(admission->id));
            } else if (parts[1] == "writing") {
                QVERIFY(registry.answering(admission->id));
                registry.writing(admission->id, now - std::chrono::milliseconds(parts[2].toInt()));
            } else {
                registry.waiting(admission->id, now - std::chrono::milliseconds(parts[1].toInt()));
            }
        }
        const auto admission = registry.tryAdmit(newcomer.toStdString(), false, now);
        QCOMPARE(admission.has_value(), evicted >= 0);
        if (admission) {
            // The evicted connection must be the expected object. An unchanged open() shows that
            // one went out as the newcomer came in.
            QCOMPARE(admission->evicted, std::static_pointer_cast<Evictable>(connections.at(evicted)));
            QCOMPARE(registry.open(), static_cast<std::size_t>(open.size()));
        }
    }

    void aClientGetsAFairShareOfTheAnswers() {
        // 32 places and two clients: 16 each may be answered at once.
        ConnectionRegistry registry(32, 32);
        std::vector<ConnectionRegistry::Id> greedy;
        for (int i = 0; i < 20; ++i) {
            greedy.push_back(registry.tryAdmit("203.0.113.1")->id);
        }
        const auto other = registry.tryAdmit("198.51.100.7")->id;
        for (int i = 0; i < 16; ++i) {
            QVERIFY(registry.answering(greedy[static_cast<std::size_t>(i)]));
        }
        // The greedy client's 17th concurrent answer is refused, while the other client still gets
        // one.
        QVERIFY(!registry.answering(greedy[16]));
        QVERIFY(registry.answering(other));
        // An answer written frees a place of the share.
        registry.waiting(greedy[0]);
        QVERIFY(registry.answering(greedy[16]));
        QVERIFY(!registry.answering(greedy[17]));
        // A trusted proxy carries many clients and is held to no share.
        ConnectionRegistry proxied(32, 32);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(proxied.answering(proxied.tryAdmit("10.0.0.2", true)->id));
        }
    }

    // Overlong encodings, surrogates, code points beyond U+10FFFF and sequences cut short are
    // rejected; valid two- and four-byte sequences pass.
    void utf8IsChecked_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ASCII") << QByteArray("login") << true;
        QTest::newRow("two-byte") << QByteArray("caf\xC3\xA9") << true;
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x9B\xAB") << true;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("cut short") << QByteArray("\xE2\x82") << false;
    }
    void utf8IsChecked() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidUtf8(text.toStdString()), valid);
    }
};

// Logging is switched off, so only test output is printed. Each suite runs in turn with the same
// arguments. qExec returns the number of failed tests, and the sum is reduced to 0 or 1 for the
// exit status.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    setLogEnabled(false);
    SettingsTests settings;
    SqlTextTests sql;
    ChecklistFileTests checklists;
    SecretsTests secrets;
    WorkerPoolTests workers;
    SmtpMailerTests smtp;
    RequestTextTests requestText;
    int failures = 0;
    for (QObject* suite : std::initializer_list<QObject*>{&settings, &sql, &checklists, &secrets, &workers,
                                                          &smtp, &requestText}) {
        failures += QTest::qExec(suite, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

#include "unit_tests.moc"
