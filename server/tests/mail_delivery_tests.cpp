// Code mails go out in the background: no answer waits for the relay or tells whether a
// mail was sent, failed deliveries are logged and retried, and the queue keeps no code
// in plain text.
#include "mail/sealed_mail.h"
#include "security/server_key.h"
#include "store/mail_outbox_table.h"
#include "support/captured_log.h"
#include "support/fake_smtp_relay.h"
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <sodium.h>

#include <QtTest>

#include <algorithm>
#include <chrono>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

std::function<void(Settings&)> relayAt(int port) {
    return [port](Settings& settings) {
        settings.mailTransport = MailTransport::smtp;
        settings.smtp.host = "127.0.0.1";
        settings.smtp.port = port;
        settings.smtp.security = SmtpSecurity::none;
        settings.smtp.timeoutSeconds = 3;
    };
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::int64_t queued(TestServer& server) {
    return countRows(server.database(), "SELECT COUNT(*) FROM mail_outbox");
}

} // namespace

class MailDeliveryTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersNeverWaitForTheRelay_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("forgot password") << "/api/forgot_password.php";
        QTest::newRow("resend verification") << "/api/resend_verification.php";
    }
    void answersNeverWaitForTheRelay() {
        QFETCH(QString, path);
        FakeSmtpRelay relay(FakeSmtpRelay::Behaviour{0, true});
        TestServer server([&relay](Settings& settings) {
            relayAt(relay.port())(settings);
            settings.smtp.timeoutSeconds = 5;
            settings.trustedProxies = {"127.0.0.1"};
        });
        std::vector<TestAccount> accounts;
        for (const auto* name : {"known0", "known1", "known2", "known3"}) {
            accounts.push_back(server.registerAccount(name, false));
        }
        // Every answer below comes while the relay has not even greeted the sender. Each
        // round is another client, and the mails spread over four addresses, to stay
        // within the code-mail limits.
        std::vector<double> known;
        std::vector<double> unknown;
        std::string knownText;
        std::string unknownText;
        for (int round = 0; round < 20; ++round) {
            const auto client = server.api().from("203.0.113." + std::to_string(round + 1));
            for (const bool real : {round % 2 == 0, round % 2 != 0}) {
                const auto email = real ? accounts[static_cast<std::size_t>(round % 4)].email
                                        : "ghost" + std::to_string(round) + "@example.com";
                const auto started = std::chrono::steady_clock::now();
                const auto answer = client.post(path.toStdString(), {{"email", email}});
                const std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - started;
                QCOMPARE(answer.status, 200);
                (real ? known : unknown).push_back(took.count());
                (real ? knownText : unknownText) = answer.text;
            }
        }
        QCOMPARE(qs(knownText), qs(unknownText));
        QVERIFY(relay.mails().empty());
        QVERIFY(relay.sessionsBegun() >= 1);
        // No relay reply takes part in any answer, so the two kinds of answer take the
        // same time, up to the noise of a busy machine.
        QVERIFY2(std::abs(medianOf(known) - medianOf(unknown)) < 20.0,
                 qPrintable(QString("median %1 ms for a real address, %2 ms for an unknown one")
                                .arg(medianOf(known))
                                .arg(medianOf(unknown))));
        relay.release();
        // Each address gets its newest code: a newer code replaces a mail not yet sent.
        QVERIFY(relay.waitForMails(4, std::chrono::seconds(60)));
    }

    void aRelayThatIsDownChangesNoAnswer() {
        TestServer server(relayAt(FakeSmtpRelay::unusedPort()));
        const auto registered = server.api().post(
            "/api/register.php",
            {{"username", "offline"}, {"email", "offline@example.com"}, {"password", "secret1"}});
        QCOMPARE(registered.status, 200);
        for (const auto* path : {"/api/resend_verification.php", "/api/forgot_password.php"}) {
            const auto known = server.api().post(path, {{"email", "offline@example.com"}});
            const auto unknown = server.api().post(path, {{"email", "ghost@example.com"}});
            QCOMPARE(known.status, 200);
            QCOMPARE(unknown.status, known.status);
            QCOMPARE(qs(unknown.text), qs(known.text));
        }
    }

    void failedDeliveriesAreLoggedAndRetried_data() {
        QTest::addColumn<bool>("relayComesBack");
        QTest::addColumn<int>("failures");
        // Pauses of 10, 20, 40, ... s; the seventh failure comes 630 s after the first
        // attempt, and another 640 s would pass the code's 15 minutes.
        QTest::newRow("delivered on the third attempt") << true << 2;
        QTest::newRow("given up once the code has expired") << false << 7;
    }
    void failedDeliveriesAreLoggedAndRetried() {
        QFETCH(bool, relayComesBack);
        QFETCH(int, failures);
        FakeSmtpRelay relay(FakeSmtpRelay::Behaviour{relayComesBack ? failures : 1000, false});
        CapturedLog log;
        TestServer server(relayAt(relay.port()));
        QCOMPARE(
            server.api()
                .post("/api/register.php",
                      {{"username", "retried"}, {"email", "retried@example.com"}, {"password", "secret1"}})
                .status,
            200);
        std::int64_t pause = 10;
        for (int attempt = 1; attempt <= failures; ++attempt) {
            server.deliverMail();
            QCOMPARE(log.linesWith("not sent (attempt " + std::to_string(attempt) + ")"), 1);
            server.clock().advance(pause);
            pause *= 2;
        }
        server.deliverMail();
        QCOMPARE(log.linesWith("Mail to retried@example.com (\"Your Avilune verification code\") not sent"),
                 failures);
        QCOMPARE(log.linesWith("Given up"), relayComesBack ? 0 : 1);
        QCOMPARE(static_cast<int>(relay.mails().size()), relayComesBack ? 1 : 0);
        QCOMPARE(queued(server), std::int64_t{0});
    }

    void codesTooCloseToExpiryAreNotMailed() {
        // The first session is refused; the relay then works again.
        FakeSmtpRelay relay(FakeSmtpRelay::Behaviour{1, false});
        CapturedLog log;
        TestServer server(relayAt(relay.port()));
        QCOMPARE(server.api()
                     .post("/api/register.php",
                           {{"username", "late"}, {"email", "late@example.com"}, {"password", "secret1"}})
                     .status,
                 200);
        server.deliverMail();
        QCOMPARE(log.linesWith("not sent (attempt 1)"), 1);
        // The relay was out for 14 minutes: the code has one minute left, too little to use.
        server.clock().advance(14 * 60);
        server.deliverMail();
        QCOMPARE(log.linesWith("Dropped 1 queued code mail: the code expires before it could be used"), 1);
        QVERIFY(relay.mails().empty());
        QCOMPARE(queued(server), std::int64_t{0});
        // A fresh code goes out at once.
        QCOMPARE(server.api().post("/api/resend_verification.php", {{"email", "late@example.com"}}).status,
                 200);
        QVERIFY(relay.waitForMails(1, std::chrono::seconds(30)));
    }

    void aNewCodeReplacesItsUnsentMail() {
        TestServer server([](Settings& settings) {
            relayAt(FakeSmtpRelay::unusedPort())(settings);
            // Each failed mail waits long for its next attempt.
            settings.mailRetrySeconds = 600;
            settings.trustedProxies = {"127.0.0.1"};
        });
        const auto account = server.registerAccount("waiting", false);
        server.deliverMail();
        for (int request = 0; request < 3; ++request) {
            const auto client = server.api().from("203.0.113." + std::to_string(request + 1));
            QCOMPARE(client.post("/api/resend_verification.php", {{"email", account.email}}).status, 200);
            QCOMPARE(client.post("/api/forgot_password.php", {{"email", account.email}}).status, 200);
            server.deliverMail();
        }
        // One verification mail and one reset mail wait: the newest of each.
        QCOMPARE(queued(server), std::int64_t{2});
        const auto key = loadOrCreateServerKey(serverKeyPath(server.scratchDir()));
        std::vector<std::string> codes;
        {
            auto connection = server.database().acquire();
            for (const auto& row : connection->query("SELECT sealed FROM mail_outbox")) {
                const auto mail = openMail(row.text(0), key);
                QVERIFY(mail);
                const auto at = mail->body.find("code is:\n\n    ");
                QVERIFY(at != std::string::npos);
                codes.push_back(mail->body.substr(at + 14, 6));
            }
        }
        const auto verified = std::any_of(codes.begin(), codes.end(), [&](const std::string& code) {
            return server.api()
                       .post("/api/verify_email.php", {{"email", account.email}, {"code", code}})
                       .status == 200;
        });
        QVERIFY(verified);
    }

    void aRelayThatHangsFailsTheAttempt() {
        // Accepts the connection and never says a word.
        FakeSmtpRelay relay(FakeSmtpRelay::Behaviour{0, true});
        CapturedLog log;
        TestServer server([&relay](Settings& settings) {
            relayAt(relay.port())(settings);
            settings.smtp.timeoutSeconds = 1;
        });
        QCOMPARE(server.api()
                     .post("/api/register.php",
                           {{"username", "hung"}, {"email", "hung@example.com"}, {"password", "secret1"}})
                     .status,
                 200);
        const auto started = std::chrono::steady_clock::now();
        server.deliverMail();
        QVERIFY(std::chrono::steady_clock::now() - started < std::chrono::seconds(10));
        QCOMPARE(log.linesWith(
                     "Mail to hung@example.com (\"Your Avilune verification code\") not sent (attempt 1)"),
                 1);
        QCOMPARE(queued(server), std::int64_t{1});
        relay.release();
    }

    void theOutboxTakesTurnsByRecipientNewestFirst() {
        TestServer server;
        // Sealed with a key the server's own sender does not have, so only the test takes them.
        const std::string key = "test key";
        const auto now = server.clock().now();
        auto connection = server.database().acquire();
        MailOutboxTable outbox(*connection);
        const auto add = [&](const std::string& slot, const std::string& recipient) {
            outbox.add("sealed " + slot, key, slot, recipient, now + 900, now);
        };
        // A flood of mails to strangers' addresses, then the owner's code.
        for (int i = 0; i < 300; ++i) {
            add("stranger " + std::to_string(i), "stranger " + std::to_string(i));
        }
        add("owner reset", "owner");
        QCOMPARE(outbox.takeDue(key, now, now + 60).value().sealed, std::string("sealed owner reset"));
        connection->execute("DELETE FROM mail_outbox");

        // The recipient with the newest mail first, its mails in the order asked for, and
        // its second mail only after another recipient's turn.
        add("b verify", "b");
        add("a verify", "a");
        add("a reset", "a");
        std::vector<std::string> order;
        while (const auto mail = outbox.takeDue(key, now, now + 60)) {
            order.push_back(mail->sealed);
        }
        const std::vector<std::string> expected = {"sealed a verify", "sealed b verify", "sealed a reset"};
        QCOMPARE(order, expected);
    }

    void resendWritesAlikeForEveryAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("account awaiting verification") << "pending@example.com";
        QTest::newRow("verified account") << "done@example.com";
        QTest::newRow("no account") << "nobody@example.com";
    }
    void resendWritesAlikeForEveryAddress() {
        QFETCH(QString, address);
        // Mail stays queued: the relay is not there, and a retry waits long.
        TestServer server([](Settings& settings) {
            relayAt(FakeSmtpRelay::unusedPort())(settings);
            settings.mailRetrySeconds = 600;
        });
        server.registerAccount("pending", false);
        const auto done = server.registerAccount("done", false);
        {
            auto connection = server.database().acquire();
            connection->execute("UPDATE users SET email_verified = 1 WHERE id = ?", {done.id});
        }
        server.deliverMail();
        // Every limit's window starts afresh at the request, whatever came before.
        server.clock().advance(2 * 3600);
        CapturedLog log;
        const auto at = server.clock().now();
        QCOMPARE(server.api().post("/api/resend_verification.php", {{"email", address.toStdString()}}).status,
                 200);
        server.deliverMail();
        const auto writtenAt = [&](const std::string& table, const std::string& column) {
            return countRows(server.database(), "SELECT COUNT(*) FROM " + table + " WHERE " + column + " = ?",
                             {at});
        };
        // A code (or its stand-in), the address's fresh tries, three limit windows, a mail
        // and an activity entry.
        QCOMPARE(writtenAt("one_time_codes", "created_at") + writtenAt("rate_limits", "window_start"),
                 std::int64_t{5});
        QCOMPARE(writtenAt("mail_outbox", "created_at"), std::int64_t{1});
        QCOMPARE(writtenAt("activity_log", "created_at"), std::int64_t{1});
        // Only the account awaiting verification was mailed (and the relay tried).
        QCOMPARE(log.linesWith("Mail to " + address.toStdString()), address == "pending@example.com" ? 1 : 0);
    }

    void queuedMailKeepsNoCodeInPlainText() {
        FakeSmtpRelay relay(FakeSmtpRelay::Behaviour{0, true});
        TestServer server(relayAt(relay.port()));
        server.api().post("/api/register.php",
                          {{"username", "sealed"}, {"email", "sealed@example.com"}, {"password", "secret1"}});
        server.api().post("/api/forgot_password.php", {{"email", "sealed@example.com"}});
        std::vector<std::string> sealed;
        {
            auto connection = server.database().acquire();
            for (const auto& row : connection->query("SELECT sealed FROM mail_outbox")) {
                sealed.push_back(row.text(0));
            }
        }
        relay.release();
        QVERIFY(relay.waitForMails(2, std::chrono::seconds(30)));
        // The first mail may already have been taken by the sender when the table was read.
        QVERIFY(!sealed.empty());
        const auto key = std::string(32, '\0');
        for (const auto& text : sealed) {
            std::string bytes(text.size() / 2, '\0');
            sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                           text.size(), nullptr, nullptr, nullptr);
            QVERIFY(bytes.find("sealed@example.com") == std::string::npos);
            for (const auto& mail : relay.mails()) {
                const auto at = mail.data.find("code is:\r\n\r\n    ");
                QVERIFY(at != std::string::npos);
                QVERIFY(bytes.find(mail.data.substr(at + 16, 6)) == std::string::npos);
            }
            QVERIFY(!openMail(text, key));
        }
    }
};

int runMailDeliveryTests(int argc, char** argv) {
    MailDeliveryTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "mail_delivery_tests.moc"
