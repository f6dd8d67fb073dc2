/*
 * Tests AuthProvider, the observable layer over AuthService that holds a loading flag, signed-in
 * state, user and error message, and emits changed. Each test wires a provider to an AuthService
 * that talks to a local TestHttpServer through NetworkHttpClient, with in-memory or failing
 * credential and preference stores, and drives coroutines with runTask. A Listener records a
 * Snapshot of the provider's state at every changed signal. Tests then compare the exact sequence
 * of states an observer would see.
 */
#include "auth_fixture.h"
#include "fakes.h"
#include "log_capture.h"
#include "providers/auth_provider.h"

#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

// What listeners saw at each notification.
struct Snapshot {
    bool loading;
    bool loggedIn;
    QString error;
    // The defaulted comparison lets QCOMPARE compare whole lists of snapshots.
    bool operator==(const Snapshot&) const = default;
};

// Tests create it after any setup calls, so it keeps only the notifications of the call under
// test.
class Listener {
public:
    explicit Listener(AuthProvider& provider) {
        // The state is read from the provider when the signal fires, since changed carries no
        // values. m_context as the receiver ends the connection when the Listener is destroyed.
        QObject::connect(&provider, &AuthProvider::changed, &m_context, [this, &provider] {
            seen.append({provider.isLoading(), provider.isLoggedIn(), provider.errorMessage()});
        });
    }
    QList<Snapshot> seen;

private:
    // Declared after seen so it is destroyed first, dropping the connection before the list the
    // lambda appends to goes away.
    QObject m_context;
};

} // namespace

class AuthProviderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Simulates two runs that share the same credential and preference stores. The first run signs
    // in against a live server; the second starts with the server gone.
    void sessionSurvivesRestartWithoutNetwork() {
        MemoryCredentialStore credentials;
        MemoryPreferencesStore preferences;
        {
            TestHttpServer server;
            server.setReply("POST", "/api/login.php",
                            Reply::json(200, AuthFixture::successWithUser(R"(,"auth_token":"tok-5")")));
            NetworkHttpClient http;
            AuthService service(http, credentials, preferences, server.baseUrl().toString());
            AuthProvider provider(service);
            QVERIFY(runTask(provider.login("pilot@example.com", "s3cret pw")));
        }
        // The next run: same stores, nothing listening on the server's address.
        NetworkHttpClient http;
        AuthService service(http, credentials, preferences, "http://127.0.0.1:1");
        AuthProvider provider(service);
        Listener listener(provider);
        LogCapture log;
        runTask(provider.init());

        // Two notifications: first loading, then signed in with no error, restored from the stored
        // token and cached record although the profile request failed.
        QCOMPARE(listener.seen, (QList<Snapshot>{{true, false, {}}, {false, true, {}}}));
        QCOMPARE(provider.userName(), QString("Maverick"));
        QCOMPARE(provider.user()->email, QString("pilot@example.com"));
        QVERIFY(service.hasToken());
        QVERIFY(log.contains("Profile fetch error: "));
    }

    // Columns: whether a token is stored before init, the status and body of the profile answer,
    // the expected user name, whether the cached record survives, and how many requests reach the
    // server.
    void initRestoresByServerAnswer_data() {
        QTest::addColumn<bool>("storedToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedUser"); // empty: nobody signed in
        QTest::addColumn<bool>("cacheKept");
        QTest::addColumn<int>("requests");

        // Without a stored token, init sends nothing and leaves nobody signed in, yet the cached
        // record stays.
        QTest::newRow("no stored token: no request")
            << false << 200 << AuthFixture::successWithUser() << "" << true << 0;
        QTest::newRow("fresh profile wins over cache")
            << true << 200 << AuthFixture::successWithUser().replace("Maverick", "Iceman") << "Iceman" << true
            << 1;
        // Only a 401 whose body decodes ends the session and removes the cache. A 500, or a 401
        // with an empty body, falls back to the cached user.
        QTest::newRow("decodable 401 ends the session")
            << true << 401 << QByteArray(R"({"success":false,"error":"Invalid token"})") << "" << false << 1;
        QTest::newRow("server fault falls back to cache")
            << true << 500 << QByteArray(R"({"success":false})") << "Goose" << true << 1;
        QTest::newRow("unreadable 401 falls back to cache")
            << true << 401 << QByteArray() << "Goose" << true << 1;
    }
    void initRestoresByServerAnswer() {
        QFETCH(bool, storedToken);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedUser);
        QFETCH(bool, cacheKept);
        QFETCH(int, requests);

        AuthFixture f;
        // The cached record gets another name so each row can tell whether the signed-in user came
        // from the cache or from the fresh profile.
        f.preferences.setString(AuthService::userDataKey,
                                QString::fromUtf8(AuthFixture::userJson()).replace("Maverick", "Goose"));
        if (storedToken)
            runTask(f.credentials.write(AuthService::tokenKey, "tok-1"));
        f.server.setReply("GET", "/api/profile.php", Reply::json(status, body));
        AuthProvider provider(f.service);
        Listener listener(provider);
        runTask(provider.init());

        // Every case notifies exactly twice: once on entering loading and once on leaving it.
        QCOMPARE(listener.seen.size(), 2);
        QVERIFY(listener.seen.first().loading);
        QVERIFY(!provider.isLoading());
        QCOMPARE(provider.userName(), expectedUser);
        QCOMPARE(provider.isLoggedIn(), !expectedUser.isEmpty());
        QCOMPARE(f.cachedUserText().has_value(), cacheKept);
        QCOMPARE(int(f.server.requests().size()), requests);
    }

    // A credential store that throws during init sends the error to the log, not to errorMessage.
    // The provider ends not loading and signed out.
    void initSurvivesAFailingCredentialStore() {
        TestHttpServer server;
        NetworkHttpClient http;
        FailingCredentialStore credentials;
        MemoryPreferencesStore preferences;
        AuthService service(http, credentials, preferences, server.baseUrl().toString());
        AuthProvider provider(service);
        Listener listener(provider);
        LogCapture log;
        runTask(provider.init());
        QCOMPARE(listener.seen, (QList<Snapshot>{{true, false, {}}, {false, false, {}}}));
        QVERIFY(log.contains("AuthProvider init error: Exception: credential store locked"));
    }

    // Queued replies are served in order. The listener is attached after the first failure, so its
    // first snapshot shows the retry clearing the old message as loading begins. The second
    // answer, a 200 that is not JSON, then gives the invalid-data message.
    void failedSignInClearsTheOldMessageFirst() {
        AuthFixture f;
        f.server.queueReply("POST", "/api/login.php",
                            Reply::json(401, R"({"success":false,"error":"Bad password"})"));
        f.server.queueReply("POST", "/api/login.php", Reply::json(200, "not json"));
        AuthProvider provider(f.service);
        QVERIFY(!runTask(provider.login("pilot@example.com", "wrong")));
        Listener listener(provider);
        QVERIFY(!runTask(provider.login("pilot@example.com", "wrong again")));
        QCOMPARE(listener.seen,
                 (QList<Snapshot>{{true, false, {}}, {false, false, "Server returned invalid data"}}));
    }

    // A successful registration signs in at once, even with an unverified address.
    void registrationSignsInAtOnce() {
        AuthFixture f;
        f.server.setReply("POST", "/api/register.php",
                          Reply::json(200, AuthFixture::successWithUser(R"(,"email_verified":false)")));
        AuthProvider provider(f.service);
        Listener listener(provider);
        QVERIFY(runTask(provider.registerUser("Maverick", "pilot@example.com", "s3cret pw")));
        QCOMPARE(listener.seen, (QList<Snapshot>{{true, false, {}}, {false, true, {}}}));
        QCOMPARE(provider.user()->emailVerified, false);
    }

    // A later failed sign-in sets the server's error message but keeps the user from the earlier
    // success.
    void failedSignInKeepsThePreviousUser() {
        AuthFixture f;
        f.server.queueReply("POST", "/api/login.php", Reply::json(200, AuthFixture::successWithUser()));
        f.server.queueReply("POST", "/api/login.php",
                            Reply::json(403, R"({"success":false,"error":"Banned"})"));
        AuthProvider provider(f.service);
        QVERIFY(runTask(provider.login("pilot@example.com", "s3cret pw")));
        QVERIFY(!runTask(provider.login("other@example.com", "x")));
        QCOMPARE(provider.userName(), QString("Maverick"));
        QCOMPARE(provider.errorMessage(), QString("Banned"));
    }

    // A 400 without an error member gives the default "Login failed". Logout then clears both user
    // and error in a single notification and removes the cached record.
    void logoutClearsUserAndErrorInOneNotification() {
        AuthFixture f;
        f.server.queueReply("POST", "/api/login.php", Reply::json(200, AuthFixture::successWithUser()));
        f.server.queueReply("POST", "/api/login.php", Reply::json(400, R"({"success":false})"));
        AuthProvider provider(f.service);
        runTask(provider.login("pilot@example.com", "s3cret pw"));
        runTask(provider.login("pilot@example.com", "x"));
        QCOMPARE(provider.errorMessage(), QString("Login failed"));
        Listener listener(provider);
        runTask(provider.logout());
        QCOMPARE(listener.seen, (QList<Snapshot>{{false, false, {}}}));
        QCOMPARE(f.cachedUserText(), std::nullopt);
    }

    void logoutFailureReachesTheCallerAndKeepsTheUser() {
        TestHttpServer server;
        server.setReply("POST", "/api/login.php", Reply::json(200, AuthFixture::successWithUser()));
        NetworkHttpClient http;
        MemoryCredentialStore credentials;
        FailingPreferencesStore preferences;
        AuthService service(http, credentials, preferences, server.baseUrl().toString());
        AuthProvider provider(service);
        // Saving the session fails on the preferences write.
        QVERIFY(!runTask(provider.login("pilot@example.com", "s3cret pw")));
        // The message comes from the preferences store and does not echo the password.
        QVERIFY(provider.errorMessage().startsWith("Could not write preference"));
        QVERIFY(!provider.errorMessage().contains("s3cret"));

        // The stored session is put in place directly, around the failing write path, so init can
        // restore a signed-in user.
        preferences.seed(AuthService::userDataKey, QString::fromUtf8(AuthFixture::userJson()));
        runTask(credentials.write(AuthService::tokenKey, "tok-1"));
        runTask(provider.init());
        QVERIFY(provider.isLoggedIn());
        Listener listener(provider);
        // The failure reaches the caller as AppError; the user stays signed in and no notification
        // is sent.
        QVERIFY_THROWS_EXCEPTION(AppError, runTask(provider.logout()));
        QVERIFY(provider.isLoggedIn());
        QVERIFY(listener.seen.isEmpty());
    }

    // refreshProfile notifies only when a profile comes back. A dropped connection or a 401 leaves
    // the observable state untouched.
    void refreshProfileNotifiesOnlyWithAProfile() {
        AuthFixture f;
        f.preferences.setString(AuthService::userDataKey, QString::fromUtf8(AuthFixture::userJson()));
        f.restoreSession();
        f.server.setReply("GET", "/api/profile.php", Reply::closeConnection());
        AuthProvider provider(f.service);
        runTask(provider.init());
        Listener listener(provider);

        runTask(provider.refreshProfile());
        QVERIFY(listener.seen.isEmpty());

        // A 401 ends the stored session, yet the user stays until sign-out.
        f.server.setReply("GET", "/api/profile.php", Reply::json(401, R"({"success":false})"));
        runTask(provider.refreshProfile());
        QVERIFY(listener.seen.isEmpty());
        QVERIFY(provider.isLoggedIn());

        // Signed in again (the service reads the stored session once per run).
        f.server.setReply("POST", "/api/login.php",
                          Reply::json(200, AuthFixture::successWithUser(R"(,"auth_token":"tok-2")")));
        // Signing in on the service directly gives it a new token without any provider
        // notification. The single notification counted below therefore comes from refreshProfile.
        runTask(f.service.login("pilot@example.com", "secret1"));
        f.server.setReply("GET", "/api/profile.php",
                          Reply::json(200, AuthFixture::successWithUser().replace("Maverick", "Viper")));
        runTask(provider.refreshProfile());
        QCOMPARE(listener.seen.size(), 1);
        QCOMPARE(provider.userName(), QString("Viper"));
    }

    // After a failed sign-in, clearError empties the message in exactly one notification.
    void clearErrorNotifiesOnce() {
        AuthFixture f;
        f.server.setReply("POST", "/api/login.php", Reply::json(400, R"({"success":false})"));
        AuthProvider provider(f.service);
        runTask(provider.login("a@b.cd", "x"));
        Listener listener(provider);
        provider.clearError();
        QCOMPARE(listener.seen, (QList<Snapshot>{{false, false, {}}}));
    }
};

QTEST_GUILESS_MAIN(AuthProviderTest)
#include "tst_auth_provider.moc"
