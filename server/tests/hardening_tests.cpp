// Log lines, usernames, the console's administrator promotion, query text, the keyed
// code digests and sign-out.
#include "core/log.h"
#include "security/server_key.h"
#include "support/captured_log.h"
#include "support/test_helpers.h"
#include "support/test_server.h"

#include "accounts/admin_bootstrap.h"
#include "core/api_error.h"

#include <sodium.h>

#include <QtTest>

#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

// Hashes the text with libsodium's generic hash and no key, and returns it as lower-case hex. The
// code-digest test compares the stored digest against this value.
std::string unkeyedDigest(const std::string& text) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof(out), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    // Two hex digits per byte, plus the terminating NUL that sodium_bin2hex writes.
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof(hex), out, sizeof(out));
    return hex;
}

} // namespace

class HardeningTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each path carries a percent-encoded break (CR LF, LF, or the Unicode line separator)
    // followed by text shaped like a log line. If the path were decoded and logged raw, a second,
    // fake log entry would appear.
    void requestPathsCannotForgeLogLines_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("CR LF") << "/x%0D%0A2030-01-01 00:00:00 avilune-server: forged";
        QTest::newRow("LF alone") << "/x%0A2030-01-01 00:00:00 avilune-server: forged";
        QTest::newRow("line separator") << "/x%E2%80%A82030-01-01 00:00:00 avilune-server: forged";
    }
    void requestPathsCannotForgeLogLines() {
        QFETCH(QString, path);
        std::string logged;
        {
            // accessLog is switched on so the request is logged at all. The block scopes the
            // server and the capture, and the text is copied out before either is destroyed.
            TestServer server([](Settings& settings) { settings.accessLog = true; });
            CapturedLog log;
            QCOMPARE(server.api().get(path.toStdString()).status, 404);
            logged = log.text();
        }
        // Exactly one newline means the request produced a single log line, so the encoded break
        // never became a real one.
        QCOMPARE(std::count(logged.begin(), logged.end(), '\n'), std::ptrdiff_t{1});
        // The separator character must not reach the log either. The payload text must still
        // appear, which shows the path was logged rather than dropped.
        QVERIFY(logged.find("\xE2\x80\xA8") == std::string::npos);
        QVERIFY(logged.find("forged") != std::string::npos);
    }

    // Each row either looks like "pilot" or hides an invisible or direction-changing character
    // inside it. Every row must be refused even though the test registers "pilot" itself first.
    void lookAlikeUsernamesAreRefused_data() {
        QTest::addColumn<QString>("username");
        QTest::newRow("full-width letters") << QString::fromUtf8("ｐｉｌｏｔ");
        QTest::newRow("zero-width space") << QString::fromUtf8("pi\u200Blot");
        QTest::newRow("no-break space") << QString::fromUtf8("pilot\u00A0");
        QTest::newRow("Greek capitals") << QString::fromUtf8("\u03A1\u0399LOT");
        QTest::newRow("right-to-left override") << QString::fromUtf8("\u202Etolip");
        QTest::newRow("line separator") << QString::fromUtf8("pilot\u2028");
        QTest::newRow("Cyrillic o") << QString::fromUtf8("pil\u043Et");
    }
    void lookAlikeUsernamesAreRefused() {
        QFETCH(QString, username);
        TestServer server;
        // The real "pilot" exists first, so each accepted look-alike would be a second account
        // beside it.
        server.registerAccount("pilot");
        const auto answer = server.api().post(
            "/api/register.php",
            {{"username", username.toStdString()}, {"email", "other@example.com"}, {"password", "secret1"}});
        QCOMPARE(answer.status, 400);
        // The error comes from the username character rule, and the single row left in users shows
        // nothing was stored.
        QVERIFY(answer.error().find("Username may contain only") != std::string::npos);
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{1});
    }

    // makeAdministrator is given a password for an account that was registered but never verified.
    // The test expects a 409 whose message mentions a reset, and no promotion.
    void createAdminRefusesAStrangersUnverifiedAccount() {
        TestServer server;
        const auto stranger = server.registerAccount("chief", false);
        try {
            makeAdministrator(server.database(), server.hasher(), server.clock(), stranger.email, "chief",
                              std::string("owner-pass"));
            QFAIL("an unverified account was promoted");
        } catch (const ApiError& error) {
            QCOMPARE(error.status(), 409);
            QVERIFY(std::string(error.what()).find("reset") != std::string::npos);
        }
        // The registration token still works and reads is_admin false, so nothing about the
        // account changed before the throw.
        QCOMPARE(server.api().get("/api/profile.php", stranger.token).body["user"]["is_admin"], json(false));

        // The way out it names: the owner resets the password with the mailed code.
        server.api().post("/api/forgot_password.php", {{"email", stranger.email}});
        // The reset uses the code mailed to the address, which only the mailbox holder can read.
        // It sets the password that the refused call tried to set.
        QCOMPARE(server.api()
                     .post("/api/reset_password.php", {{"email", stranger.email},
                                                       {"code", server.latestCode(stranger.email)},
                                                       {"new_password", "owner-pass"}})
                     .status,
                 200);
        // After the reset, the same call with no password promotes the account.
        const auto promoted = makeAdministrator(server.database(), server.hasher(), server.clock(),
                                                stranger.email, "chief", {});
        QVERIFY(promoted.user.isAdmin);
        // The token issued at registration no longer authenticates once the password has been
        // reset and the account promoted.
        QCOMPARE(server.api().get("/api/profile.php", stranger.token).status, 401);
    }

    // Each row breaks UTF-8 differently: a stray continuation byte, an overlong encoding, an
    // encoded surrogate, a sequence cut off at the end, and a bad byte in a key rather than a
    // value.
    void invalidUtf8InQueryTextIsRefused_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("lone continuation byte") << "action=%80";
        QTest::newRow("overlong slash") << "action=%C0%AF";
        QTest::newRow("surrogate") << "action=%ED%A0%80";
        QTest::newRow("cut short") << "action=log%E2%82";
        QTest::newRow("in the key") << "%FF=1";
    }
    void invalidUtf8InQueryTextIsRefused() {
        QFETCH(QString, query);
        TestServer server;
        // An administrator token is used so that the 400 can only come from the query text, not
        // from a refused sign-in.
        const auto admin = server.createAdmin("boss");
        const auto answer = server.api().get("/api/admin_logs.php?" + query.toStdString(), admin.token);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body["success"], json(false));
        // A well-formed two-byte sequence in the same parameter answers 200, so only bad encoding
        // is refused, not non-ASCII text.
        QCOMPARE(server.api().get("/api/admin_logs.php?action=log%C3%A9", admin.token).status, 200);
    }

    // Registering with false leaves the account unverified, so a verify_email code is stored, and
    // the latest code for the address is read back.
    void codeDigestsNeedTheServerKey() {
        TestServer server;
        const auto account = server.registerAccount("keyed", false);
        const auto code = server.latestCode(account.email);
        const auto key = serverKeyPath(server.settings().dataDir);
        struct stat status {};
        // The key file must exist, be readable and writable by its owner only, and hold exactly 32
        // bytes.
        QCOMPARE(::stat(key.c_str(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        QCOMPARE(static_cast<long>(status.st_size), 32L);
        auto connection = server.database().acquire();
        const auto stored = connection->query("SELECT code_hash FROM one_time_codes").at(0).text(0);
        // The stored digest must differ from a plain, unkeyed hash of the purpose, account id and
        // code. Anyone who reads the table therefore cannot test guesses without the server key.
        QVERIFY(stored != unkeyedDigest("verify_email:" + std::to_string(account.id) + ":" + code));
        // The code still verifies, so the server checks against the keyed digest.
        QCOMPARE(
            server.api().post("/api/verify_email.php", {{"email", account.email}, {"code", code}}).status,
            200);
    }

    // Under umask 0, folders made with open default modes would come out world-readable and
    // writable. The test expects every folder the server creates along the way to be 0700.
    void foldersMadeOnTheWayArePrivateWhateverTheUmask() {
        // umask is process-wide, so the previous mask is put back on both the normal path and the
        // exception path.
        const auto previous = ::umask(0);
        std::filesystem::path scratch;
        std::unique_ptr<TestServer> server;
        try {
            server = std::make_unique<TestServer>([&scratch](Settings& settings) {
                // The scratch root already exists, but none of the nested folders below do, so the
                // server must create each level itself.
                scratch = settings.dataDir;
                settings.dataDir = scratch / "deep" / "er" / "data";
                settings.outboxDir = scratch / "mail" / "box" / "outbox";
                // Only the SQLite run moves the database file under new folders. Those db folders
                // are not among the ones checked below.
                if (!TestServer::usesPostgres()) {
                    settings.databaseUrl = "sqlite:" + (scratch / "db" / "dir" / "avilune.sqlite3").string();
                }
            });
        } catch (...) {
            ::umask(previous);
            throw;
        }
        ::umask(previous);
        // Intermediate folders are checked as well as the leaf folders.
        for (const auto* folder :
             {"deep", "deep/er", "deep/er/data", "mail", "mail/box", "mail/box/outbox"}) {
            struct stat status {};
            QVERIFY(::stat((scratch / folder).c_str(), &status) == 0);
            QCOMPARE(status.st_mode & 0777, 0700u);
        }
    }

    void dataFilesArePrivate_data() {
        QTest::addColumn<bool>("leftOpen");
        QTest::newRow("fresh data directory") << false;
        // This row pre-creates the folders and SQLite files with open modes, so the server must
        // tighten existing paths, not only set modes on new ones.
        QTest::newRow("directory and files left readable by an older version") << true;
    }
    void dataFilesArePrivate() {
        QFETCH(bool, leftOpen);
        TestServer server([leftOpen](Settings& settings) {
            settings.dataDir /= "data";
            settings.outboxDir = settings.dataDir / "outbox";
            if (leftOpen) {
                std::filesystem::create_directories(settings.outboxDir);
                for (const auto& path : {settings.dataDir, settings.outboxDir}) {
                    ::chmod(path.c_str(), 0755);
                }
                if (!TestServer::usesPostgres()) {
                    for (const auto* name : {"avilune.sqlite3", "avilune.sqlite3-wal"}) {
                        // Constructing the ofstream creates an empty file, which the chmod below
                        // then opens up.
                        std::ofstream(settings.dataDir / name);
                        ::chmod((settings.dataDir / name).c_str(), 0644);
                    }
                }
            }
        });
        // Registering queues a code mail, and deliverMail writes it out, so the outbox holds a
        // .eml file to check.
        server.registerAccount("private", false);
        server.deliverMail();
        const auto modeOf = [](const std::filesystem::path& path) {
            struct stat status {};
            // A path that cannot be read reports 0777, so it fails both the 0700 and the 0600
            // checks instead of passing by accident.
            return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0777u;
        };
        const auto& dataDir = server.settings().dataDir;
        QCOMPARE(modeOf(dataDir), 0700u);
        QCOMPARE(modeOf(server.settings().outboxDir), 0700u);
        std::vector<std::filesystem::path> files;
        for (const auto& dir : {dataDir, server.settings().outboxDir}) {
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        }
        const auto names = [&] {
            std::set<std::string> found;
            for (const auto& file : files) {
                // Every .eml file counts under the one name "mail", since only its extension is
                // fixed here.
                found.insert(file.extension() == ".eml" ? "mail" : file.filename().string());
            }
            return found;
        }();
        // The names make sure the key file and the mail file were among the files found, so the
        // mode loop below checked them.
        QVERIFY(names.contains("server.key"));
        QVERIFY(names.contains("mail"));
        if (!TestServer::usesPostgres()) {
            // The -wal and -shm side files must also be present, so their modes are covered by the
            // loop below.
            for (const auto* name : {"avilune.sqlite3", "avilune.sqlite3-wal", "avilune.sqlite3-shm"}) {
                QVERIFY2(names.contains(name), name);
            }
        }
        // Every regular file in both folders must be 0600, including any file not named above.
        for (const auto& file : files) {
            QVERIFY2(modeOf(file) == 0600u, qPrintable(qs(file.string())));
        }
    }

    void serverKeyMustBePrivate() {
        QTemporaryDir scratch;
        // serverKeyPath only builds the path inside the fresh temporary folder, and the first load
        // creates the key there.
        const auto file = serverKeyPath(scratch.path().toStdString());
        const auto first = loadOrCreateServerKey(file);
        QCOMPARE(first.size(), std::size_t{32});
        // A second load returns the same 32 bytes instead of making a new key.
        QCOMPARE(loadOrCreateServerKey(file), first);
        ::chmod(file.c_str(), 0644);
        // Once the file is readable by group and others, loading throws rather than using the key.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadOrCreateServerKey(file));
    }

    void signOutEndsOnlyThatSession() {
        TestServer server;
        const auto account = server.registerAccount("leaving");
        // A second sign-in gives the same account another token, which must outlive the first
        // one's sign-out.
        const auto other = server.signIn(account.email, account.password);
        const auto answer = server.api().post("/api/logout.php", json::object(), account.token);
        QCOMPARE(answer.status, 200);
        QCOMPARE(qs(answer.text), QString(R"({"success":true,"message":"Signed out"})"));
        // The signed-out token is refused, while the other session still answers 200.
        QCOMPARE(server.api().get("/api/profile.php", account.token).status, 401);
        QCOMPARE(server.api().get("/api/profile.php", other).status, 200);
        // Signing out twice is no error; signing out without a token is.
        QCOMPARE(server.api()
                     .send("POST", "/api/logout.php", "", {{"Authorization", "Bearer " + account.token}})
                     .status,
                 200);
        // With no token at all, sign-out answers 401.
        QCOMPARE(server.api().post("/api/logout.php", json::object()).status, 401);
        // Sign-out accepts only POST, so a GET with a valid token answers 405.
        QCOMPARE(server.api().get("/api/logout.php", other).status, 405);
    }
};

int runHardeningTests(int argc, char** argv) {
    HardeningTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "hardening_tests.moc"
