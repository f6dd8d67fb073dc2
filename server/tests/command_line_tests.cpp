// The avilune-server program itself: create-admin, serving, stopping on SIGTERM.
#include "core/log.h"
#include "support/api_client.h"
#include "support/test_helpers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace avilune::server::testing;
using nlohmann::json;

namespace {

// Result of one finished run of the server binary: its exit code (-1 after a crash) and both
// output streams as text.
struct Finished {
    int exitCode = -1;
    QString output;
    QString errors;
};

} // namespace

class CommandLineTests : public QObject {
    Q_OBJECT

private:
    // Data directory shared by every test in this class, so accounts, database and key file carry
    // over between test functions, which QtTest runs in declaration order.
    QTemporaryDir scratch_;
    QString config_;

    QStringList withConfig(QStringList arguments) const {
        return QStringList{"--config", config_} + arguments;
    }

    // Feeds input on standard input and then closes it, so a password prompt sees end of input
    // after the given line. The run is waited on for up to 60 seconds.
    Finished run(const QStringList& arguments, const QByteArray& input = {}) const {
        QProcess process;
        process.start(AVILUNE_SERVER_BINARY, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Starts serve with the configuration; the port it listens on, or 0 when it stopped
    // (its standard error then in log).
    static int startServing(QProcess& server, const QString& config, QString& log) {
        // The log, which names the port, goes to standard error.
        server.setReadChannel(QProcess::StandardError);
        // The read channel must be set to standard error before waiting, because waitForReadyRead
        // watches only the current read channel.
        server.start(AVILUNE_SERVER_BINARY, {"--config", config, "serve"});
        if (!server.waitForStarted()) {
            return 0;
        }
        const QRegularExpression listening("Listening on http://127\\.0\\.0\\.1:(\\d+)");
        while (server.waitForReadyRead(20000)) {
            log += QString::fromUtf8(server.readAllStandardError());
            if (const auto match = listening.match(log); match.hasMatch()) {
                return match.captured(1).toInt();
            }
        }
        // Without a match the process is expected to be exiting; the rest of its error output is
        // collected so callers can read its last line.
        server.waitForFinished(20000);
        log += QString::fromUtf8(server.readAllStandardError());
        return 0;
    }

    // Sends SIGTERM and reports success only for a normal exit with code 0 within 20 seconds.
    static bool stopServing(QProcess& server) {
        server.terminate();
        return server.waitForFinished(20000) && server.exitStatus() == QProcess::NormalExit &&
               server.exitCode() == 0;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        config_ = scratch_.filePath("server.conf");
        // Port 0 lets the system pick a free port, which the server then logs. The tiny argon2
        // costs keep password hashing fast in tests.
        std::ofstream(config_.toStdString()) << "data_dir = " << scratch_.path().toStdString() << "\n"
                                             << "port = 0\n"
                                             << "argon2_operations = 1\n"
                                             << "argon2_memory_kib = 8\n"
                                             << "access_log = false\n";
    }

    void createAdminMakesAndPromotesAccounts() {
        const auto created =
            run(withConfig({"create-admin", "--email", "chief@example.com", "--username", "chief"}),
                "chief-pass\n");
        QCOMPARE(created.exitCode, 0);
        QVERIFY2(created.output.contains("Created administrator chief"),
                 qPrintable(created.output + created.errors));

        // The address in a different case finds the same account, which is promoted without a
        // username or a password on standard input.
        const auto again = run(withConfig({"create-admin", "--email", "CHIEF@example.com"}));
        QCOMPARE(again.exitCode, 0);
        QVERIFY(again.output.contains("Made administrator chief"));
    }

    // Columns: arguments, standard input, expected exit code and a text expected on standard
    // error. Missing required options end with 2; other refusals end with 1.
    void createAdminRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("short password")
            << QStringList{"create-admin", "--email", "a@example.com", "--username", "alpha"}
            << QByteArray("abc\n") << 1 << "at least 6";
        QTest::newRow("no address") << QStringList{"create-admin", "--username", "alpha"} << QByteArray() << 2
                                    << "--email";
        QTest::newRow("no username for a new account")
            << QStringList{"create-admin", "--email", "b@example.com"} << QByteArray("secret1\n") << 2
            << "--username";
        QTest::newRow("bad address") << QStringList{"create-admin", "--email", "nobody", "--username",
                                                    "alpha"}
                                     << QByteArray("secret1\n") << 1 << "Invalid email";
        QTest::newRow("unknown argument")
            << QStringList{"--frobnicate"} << QByteArray() << 1 << "--frobnicate";
    }
    void createAdminRefusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const auto finished = run(withConfig(arguments), input);
        QCOMPARE(finished.exitCode, exitCode);
        QVERIFY2(finished.errors.contains(message), qPrintable(finished.errors));
    }

    // An environment variable holding a non-number must stop the start with exit code 1 and an
    // error naming the setting's configuration key.
    void invalidSettingStopsTheStart() {
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("AVILUNE_SERVER_SESSION_TTL_SECONDS", "soon");
        process.setProcessEnvironment(environment);
        process.start(AVILUNE_SERVER_BINARY, withConfig({}));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains("session_ttl_seconds"));
    }

    void aSecondInstanceNeedsTheDatabasesKey() {
        // A second data directory on the first one's database, as a second instance would be.
        QTemporaryDir secondDir;
        QVERIFY(secondDir.isValid());
        const auto secondConfig = secondDir.filePath("server.conf");
        // The second configuration points at the first one's SQLite file but keeps its own data
        // directory, so its server.key path is different.
        std::ofstream(secondConfig.toStdString())
            << "data_dir = " << secondDir.path().toStdString() << "\n"
            << "database_url = sqlite:" << scratch_.filePath("avilune.sqlite3").toStdString() << "\n"
            << "port = 0\naccess_log = false\n";
        const auto firstKey = scratch_.filePath("server.key");
        const auto secondKey = secondDir.filePath("server.key");

        QProcess first;
        QString log;
        // The first instance starts and stops normally on the database it owns.
        QVERIFY2(startServing(first, config_, log) > 0, qPrintable(log));
        QVERIFY(stopServing(first));

        QProcess second;
        log.clear();
        // The second instance is refused with exit code 1, and its last log line names the missing
        // key path twice.
        QCOMPARE(startServing(second, secondConfig, log), 0);
        QCOMPARE(second.exitCode(), 1);
        const auto lines = log.trimmed().split('\n');
        QVERIFY2(lines.last().startsWith("avilune-server: This database belongs to a server key and " +
                                         secondKey +
                                         " is missing: copy server.key from an instance already "
                                         "using this database to " +
                                         secondKey),
                 qPrintable(log));
        // Refused before anything was made in its place.
        QVERIFY(!QFile::exists(secondKey));

        // A new key on purpose: the first instance's key no longer fits until it is copied.
        const auto replaced = run({"--config", secondConfig, "new-server-key"});
        QCOMPARE(replaced.exitCode, 0);
        QVERIFY2(replaced.output.contains("New server key in " + secondKey), qPrintable(replaced.output));
        // After the second directory gets a new key, the first instance's own key no longer
        // matches the database and it is refused too.
        QProcess stale;
        log.clear();
        QCOMPARE(startServing(stale, config_, log), 0);
        QVERIFY2(log.contains("This database belongs to another server key than " + firstKey),
                 qPrintable(log));
        // Puts the new key in the first directory and limits it to owner read and write, after
        // which the first instance starts again.
        QVERIFY(QFile::remove(firstKey));
        QVERIFY(QFile::copy(secondKey, firstKey));
        QVERIFY(QFile::setPermissions(firstKey, QFile::ReadOwner | QFile::WriteOwner));
        QProcess copied;
        log.clear();
        QVERIFY2(startServing(copied, config_, log) > 0, qPrintable(log));
        QVERIFY(stopServing(copied));
    }

    void servesUntilTerminated() {
        // Creates the administrator this test signs in with; the run's result is not checked here.
        run(withConfig({"create-admin", "--email", "ops@example.com", "--username", "ops"}), "ops-pass\n");
        QProcess server;
        // The log, which names the port, goes to standard error.
        server.setReadChannel(QProcess::StandardError);
        server.start(AVILUNE_SERVER_BINARY, withConfig({"serve"}));
        QVERIFY(server.waitForStarted());
        const QRegularExpression listening("Listening on http://127\\.0\\.0\\.1:(\\d+)");
        QString log;
        int port = 0;
        // The same port discovery as startServing, stopping once a port is found.
        while (port == 0 && server.waitForReadyRead(20000)) {
            log += QString::fromUtf8(server.readAllStandardError());
            if (const auto match = listening.match(log); match.hasMatch()) {
                port = match.captured(1).toInt();
            }
        }
        QVERIFY2(port > 0, qPrintable(log));

        const ApiClient api(port);
        // Signing in over HTTP shows that the account made by create-admin is an administrator.
        const auto login =
            api.post("/api/login.php", {{"email", "ops@example.com"}, {"password", "ops-pass"}});
        QCOMPARE(login.status, 200);
        QCOMPARE(login.body["user"]["is_admin"], json(true));
        QCOMPARE(api.get("/checklists/index.json.php").status, 200);

        // SIGTERM must lead to a normal exit with code 0 and a "Stopped" line in the log.
        server.terminate();
        QVERIFY(server.waitForFinished(20000));
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 0);
        QVERIFY(QString::fromUtf8(server.readAllStandardError()).contains("Stopped"));
    }
};

// Unlike the other two suites, this one has its own main function.
QTEST_GUILESS_MAIN(CommandLineTests)
#include "command_line_tests.moc"
