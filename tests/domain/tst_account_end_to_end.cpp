// The app's account client against the real account server, started on a
// free loopback port with a fresh database and a mail outbox.

#include "core/app_error.h"
#include "core/credential_store.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/auth_service.h"
#include "providers/auth_provider.h"
#include "server_process.h"
#include "wait_for.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class AccountEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs one account from registration to sign-out against a real server. A second AuthService,
    // built over the same memory stores, must pick up the session the first one left behind.
    void registerVerifySignInRestartAndSignOut() {
        QTemporaryDir dataDir;
        ServerProcess server(dataDir.path());
        const QString baseUrl = server.start();
        // An empty URL means the server did not come up, and the test stops here.
        QVERIFY(!baseUrl.isEmpty());

        NetworkHttpClient http;
        MemoryCredentialStore credentials;
        MemoryPreferencesStore preferences;
        const QString email = QStringLiteral("pilot.one@example.com");
        const QString password = QStringLiteral("correct horse 42");

        {
            // This service lives only inside this block, so the restart below can rely on nothing
            // but the two stores.
            AuthService service(http, credentials, preferences, baseUrl);
            const User registered = runTask(service.registerUser("pilot_one", email, password));
            QCOMPARE(registered.username, QString("pilot_one"));
            QVERIFY(!registered.emailVerified);
            // A token is stored right after registration, before the email is verified.
            QVERIFY(runTask(credentials.read(AuthService::tokenKey)).has_value());

            // The code is read from what the server sent to this address, so the test can verify
            // without a real mailbox.
            const QString code = server.latestCode(email);
            QCOMPARE(code.size(), 6);
            // A wrong code is refused with the server's message; the right one verifies.
            const QString wrong = code == "000000" ? "111111" : "000000";
            QVERIFY_THROWS_EXCEPTION(AppError, runTask(service.verifyEmail(email, wrong)));
            runTask(service.verifyEmail(email, code));

            // A try/catch is used instead of QVERIFY_THROWS_EXCEPTION so the message can be
            // checked: it must not be empty and must not echo the password.
            try {
                runTask(service.login(email, "wrong password"));
                QFAIL("a wrong password signed in");
            } catch (const AppError& error) {
                QVERIFY(!error.message().isEmpty());
                QVERIFY(!error.message().contains(password));
            }
            const User signedIn = runTask(service.login(email, password));
            // The flag comes back set on a fresh login, which shows the verification was saved on
            // the server.
            QVERIFY(signedIn.emailVerified);
            QCOMPARE(signedIn.email, email);
        }

        // A new run finds the session in the stores and the server accepts it.
        AuthService restarted(http, credentials, preferences, baseUrl);
        AuthProvider provider(restarted);
        // init rebuilds the session from the stores alone, since this service has never signed in.
        runTask(provider.init());
        QVERIFY(provider.isLoggedIn());
        QCOMPARE(provider.user()->username, QString("pilot_one"));
        QVERIFY(provider.user()->emailVerified);

        // The token is copied before logout so it can be replayed afterwards.
        const std::optional<QString> oldToken = runTask(credentials.read(AuthService::tokenKey));
        QVERIFY(oldToken);
        runTask(provider.logout());
        QVERIFY(!provider.isLoggedIn());
        QCOMPARE(runTask(credentials.read(AuthService::tokenKey)), std::nullopt);
        QVERIFY(!preferences.contains(AuthService::userDataKey));
        // With the token gone, a profile request yields no value.
        QCOMPARE(runTask(restarted.getProfile()), std::nullopt);
        // The server ended the session as well: the old token is refused.
        const HttpHeaders oldBearer{{"Authorization", "Bearer " + oldToken->toUtf8()}};
        const HttpResponse refused =
            runTask(http.get(QUrl(baseUrl + "/api/profile.php"), oldBearer, std::chrono::seconds(10)));
        QCOMPARE(refused.statusCode, 401);
    }

    // Creates an administrator offline, then checks the listing, banning, activity-log filtering
    // and deletion, plus refusal of a non-administrator.
    void administratorReadsUsersAndTheActivityLog() {
        QTemporaryDir dataDir;
        {
            // The first administrator comes from the server's own command.
            QProcess createAdmin;
            createAdmin.setProcessEnvironment(serverEnvironment(dataDir.path()));
            createAdmin.start(QStringLiteral(AVILUNE_SERVER_BINARY),
                              {"create-admin", "--email", "chief@example.com", "--username", "chief"});
            // The password goes in on standard input, ended by a newline; closing the channel
            // signals end of input, and the wait allows up to 10 seconds.
            createAdmin.write("admin password 1\n");
            createAdmin.closeWriteChannel();
            QVERIFY(createAdmin.waitForFinished(10000));
            QCOMPARE(createAdmin.exitCode(), 0);
        }
        // The server starts on the same data directory, so it sees the administrator created
        // above.
        ServerProcess server(dataDir.path());
        const QString baseUrl = server.start();
        QVERIFY(!baseUrl.isEmpty());

        NetworkHttpClient http;
        MemoryCredentialStore credentials;
        MemoryPreferencesStore preferences;
        AuthService pilot(http, credentials, preferences, baseUrl);
        const User registered =
            runTask(pilot.registerUser("pilot_two", "pilot.two@example.com", "pilot password"));

        // Separate stores keep the administrator's token from overwriting the pilot's.
        MemoryCredentialStore adminCredentials;
        MemoryPreferencesStore adminPreferences;
        AuthService admin(http, adminCredentials, adminPreferences, baseUrl);
        const User chief = runTask(admin.login("chief@example.com", "admin password 1"));
        QVERIFY(chief.isAdmin);

        const Json users = runTask(admin.adminGetUsers());
        QVERIFY(users.contains("stats") && users.contains("users") && users.contains("recent_activity"));
        // There are two users: the administrator and the pilot registered above.
        QCOMPARE(users["users"].size(), 2u);

        runTask(admin.adminUserAction(registered.id, "ban"));
        QVERIFY_THROWS_EXCEPTION(AppError, runTask(pilot.login("pilot.two@example.com", "pilot password")));
        // An administrator cannot act on their own account.
        QVERIFY_THROWS_EXCEPTION(AppError, runTask(admin.adminUserAction(chief.id, "remove_admin")));

        // Logs are filtered by "admin", so every entry returned must have an action starting with
        // that word.
        const Json logs = runTask(admin.adminGetLogs(QStringLiteral("admin")));
        QVERIFY(logs["total"].get<int>() >= 1);
        for (const Json& entry : logs["logs"])
            QVERIFY(json::readString(entry, "action").startsWith("admin"));

        runTask(admin.adminDeleteUser(registered.id));
        // Only the administrator remains after the deletion.
        QCOMPARE(runTask(admin.adminGetUsers())["users"].size(), 1u);
        // A pilot who is not an administrator is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, runTask(pilot.adminGetUsers()));
    }
};

QTEST_GUILESS_MAIN(AccountEndToEndTest)
#include "tst_account_end_to_end.moc"
