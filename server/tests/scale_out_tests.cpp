// Several instances on one database, as behind a load balancer: they share the mail
// queue, and an instance whose server key differs from the database's does not start,
// so no mail is ever sealed with a key the others cannot open.
#include "mail/sealed_mail.h"
#include "security/secrets.h"
#include "security/server_key.h"
#include "store/mail_outbox_table.h"
#include "support/captured_log.h"
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

#include <stdexcept>

using namespace avilune::server;
using namespace avilune::server::testing;

Q_DECLARE_METATYPE(avilune::server::testing::TestServer::KeyFile)

namespace {

// Counts every row left in mail_outbox; instances built from one another read the same database,
// so calling it on any one of them sees the whole shared queue.
std::int64_t queued(TestServer& server) {
    return countRows(server.database(), "SELECT COUNT(*) FROM mail_outbox");
}

// Registrations spread over the instances in turn; returns the addresses.
std::vector<std::string> registerSpread(std::vector<TestServer*> instances, int count,
                                        const std::string& prefix) {
    std::vector<std::string> addresses;
    for (int i = 0; i < count; ++i) {
        // Round robin over the instances: with two instances and 40 registrations, i = 0 goes to
        // the first, i = 1 to the second and i = 39 to the second, so each takes 20.
        auto& instance = *instances[static_cast<std::size_t>(i) % instances.size()];
        // Each registration from its own client, to stay within the per-client limits.
        const auto client = instance.api().from("198.51.100." + std::to_string(i + 1));
        const auto email = prefix + std::to_string(i) + "@example.com";
        const auto answer = client.post(
            "/api/register.php",
            {{"username", prefix + std::to_string(i)}, {"email", email}, {"password", "secret1"}});
        // Any answer but 200 throws with the server's text, so a returned list always holds one
        // address per requested registration.
        if (answer.status != 200) {
            throw std::runtime_error("registration failed: " + answer.text);
        }
        addresses.push_back(email);
    }
    return addresses;
}

} // namespace

class ScaleOutTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void instancesWithOneKeyDeliverEveryMailOnce() {
        TestServer first([](Settings& settings) { settings.trustedProxies = {"127.0.0.1"}; });
        // Built from the first, it uses the same database and clock and copies its settings,
        // including outboxDir.
        TestServer second(first);
        const auto addresses = registerSpread({&first, &second}, 40, "spread");
        // Both instances drain the shared queue; because the copied settings keep one outbox
        // directory, mailCount on the first sees mail sent by either instance.
        first.deliverMail();
        second.deliverMail();
        for (const auto& email : addresses) {
            // Exactly one: a mail taken by both instances would count 2, and a lost one would
            // count 0.
            QCOMPARE(first.mailCount(email), 1);
        }
        QCOMPARE(queued(first), std::int64_t{0});
    }

    void anInstanceWithAnotherKeyDoesNotStart_data() {
        QTest::addColumn<TestServer::KeyFile>("key");
        QTest::addColumn<QString>("why");
        // The row name, then the key column, then the text the refusal must contain for that case.
        QTest::newRow("key file not copied") << TestServer::KeyFile::missing << "is missing";
        QTest::newRow("another key file") << TestServer::KeyFile::another << "belongs to another server key";
    }
    void anInstanceWithAnotherKeyDoesNotStart() {
        QFETCH(TestServer::KeyFile, key);
        QFETCH(QString, why);
        TestServer first([](Settings& settings) {
            settings.trustedProxies = {"127.0.0.1"};
            // Mails wait in the queue while the second instance tries to start.
            settings.mailRetrySeconds = 600;
        });
        // These ten wait in the queue, because of the long retry delay, while the second instance
        // is refused.
        const auto before = registerSpread({&first}, 10, "before");
        QString refusal;
        try {
            // The constructor must throw; reaching QFAIL means the instance started.
            TestServer second(first, key);
            QFAIL("an instance with another server key started");
        } catch (const std::exception& error) {
            refusal = QString::fromUtf8(error.what());
        }
        // The refusal must name the cause and explain how to copy the key and how to start over,
        // all in one line of text.
        QVERIFY2(refusal.contains(why), qPrintable(refusal));
        QVERIFY2(refusal.contains("copy server.key from an instance already using this database to /"),
                 qPrintable(refusal));
        QVERIFY2(refusal.contains("server.key (to start over with a new key on purpose, run avilune-server "
                                  "new-server-key)"),
                 qPrintable(refusal));
        QVERIFY(!refusal.contains('\n'));

        // After the refusal, the first instance must still take registrations and deliver every
        // mail, old and new, exactly once.
        const auto after = registerSpread({&first}, 10, "after");
        for (const auto& email : before) {
            QCOMPARE(first.mailCount(email), 1);
        }
        for (const auto& email : after) {
            QCOMPARE(first.mailCount(email), 1);
        }
        QCOMPARE(queued(first), std::int64_t{0});
    }

    void aSenderKeepsMailItCannotOpen() {
        // Created before the server, so everything the server logs during the test goes into the
        // captured text.
        CapturedLog log;
        TestServer server;
        // Mail is sealed with this fixed 32-byte key rather than with the server's own key.
        const std::string otherKey(32, 'k');
        const auto sealed = sealMail(MailMessage{"kept@example.com", "Code", "123456"}, otherKey);
        {
            auto connection = server.database().acquire();
            MailOutboxTable outbox(*connection);
            // One marked with the other key, and one from before keys were marked.
            outbox.add(sealed, serverKeyFingerprint(otherKey), "slot", "recipient",
                       server.clock().now() + 3600, server.clock().now());
            // Inserted by hand with no key fingerprint column, as a row from before keys were
            // marked.
            connection->execute(
                "INSERT INTO mail_outbox (sealed, created_at, attempts, next_attempt_at, sending_until) "
                "VALUES (?, ?, 0, ?, 0)",
                {sealed, server.clock().now(), server.clock().now()});
        }
        // Three passes, each followed by a 90 s step, 270 s in all, so the rows fall due for
        // delivery again and again.
        for (int pass = 0; pass < 3; ++pass) {
            server.deliverMail();
            server.clock().advance(90);
        }
        server.deliverMail();
        // Both rows stay queued: neither is delivered or dropped.
        QCOMPARE(queued(server), std::int64_t{2});
        // One log line in all, despite two rows and four delivery passes.
        QCOMPARE(log.linesWith("cannot be opened with this server's key and stay queued"), 1);
        QCOMPARE(log.linesWith("was removed"), 0);
        QVERIFY2(server.mail().status().find("2 left for an instance with another server key") !=
                     std::string::npos,
                 server.mail().status().c_str());
        QCOMPARE(server.mailCount("kept@example.com"), 0);
    }
};

// Called from the shared test main; the return value is the number of failed test functions that
// QTest::qExec reports.
int runScaleOutTests(int argc, char** argv) {
    ScaleOutTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "scale_out_tests.moc"
