/*
 * Tests the splash screen against a local test server. Each case builds a SplashFixture, may store
 * a cached user and token, and sets the server's replies for the profile and version-file paths.
 * It then calls start() and polls until something other than the splash is on top of the
 * navigator. Status changes are recorded as "TEXT NN%" strings so the step order can be compared,
 * and a LogCapture made before start() collects the splash's log lines. The cases cover routing by
 * account state, step progress, a failing update check, a failing download-manager step and the
 * update dialog's decisions.
 */
#include "auth_fixture.h"
#include "core/app_error.h"
#include "data/services/update_service.h"
#include "log_capture.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screen_harness.h"
#include "screens/account/login_screen.h"
#include "screens/account/verify_email_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/splash/splash_screen.h"

#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {

// The account server and the checklist server's version file on one local
// server; the splash screen in a harness with its pauses shortened.
struct SplashFixture {
    // Holds the local server, HTTP client, preferences and credentials. It is declared before
    // updates because members are built in declaration order, and updates' initialiser reads from
    // it.
    AuthFixture account;
    // Points the update service at the same local server, so /version.json replies are set through
    // account.server just like the profile reply.
    UpdateService updates{account.http, account.preferences, account.server.baseUrl().toString()};
    // Null until start() builds it with the auth service in its options.
    std::unique_ptr<ScreenHarness> harness;
    // Set by start(). navigator() and routed() go through harness, so neither may be called before
    // start().
    SplashScreen* splash = nullptr;
    // One entry per status change: the status text and percent joined by a space, e.g. "CHECKING
    // FOR UPDATES 60%".
    QStringList statuses;

    // Seeds a cached user and the token "tok-1", as a previous login would. runTask makes the
    // token write finish before start() runs.
    void storeSession(const QByteArray& cachedUser) {
        account.preferences.setString(AuthService::userDataKey, QString::fromUtf8(cachedUser));
        runTask(account.credentials.write(AuthService::tokenKey, "tok-1"));
    }

    // pauseScale shrinks the splash's pauses (0.02 by default, to keep tests quick).
    // initDownloadManager, when given, is passed on as the splash's download-manager step, so a
    // test can make that step throw.
    void start(std::function<QCoro::Task<>()> initDownloadManager = nullptr, double pauseScale = 0.02) {
        ScreenHarness::Options options;
        options.authService = &account.service;
        harness = std::make_unique<ScreenHarness>(options);
        SplashScreen::Options splashOptions;
        splashOptions.pauseScale = pauseScale;
        splashOptions.initDownloadManager = std::move(initDownloadManager);
        splash = new SplashScreen(harness->state(), updates, splashOptions);
        // The splash is the connection's context object, so the lambda is dropped along with the
        // splash. The lambda reads the text and percent at the moment each signal fires.
        QObject::connect(splash, &SplashScreen::statusChanged, splash,
                         [this] { statuses.append(splash->statusText() + " " + splash->percentText()); });
        harness->show(splash);
    }

    Navigator& navigator() { return harness->state().navigator(); }
    // True once anything has replaced the splash at the top of the navigator. Tests poll this to
    // know routing has happened.
    bool routed() { return navigator().top() != splash; }
};

} // namespace

class SplashScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With status 0 the profile fetch fails at the connection. The rows then expect routing to
    // follow the cached user's email_verified flag and the user to stay logged in.
    void routesByAccountState_data() {
        QTest::addColumn<QByteArray>("cachedUser"); // empty: no stored session
        QTest::addColumn<int>("profileStatus");     // 0: the server drops the connection
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("verifyAddress");
        QTest::addColumn<bool>("loggedIn");

        const QByteArray verified = AuthFixture::userJson();
        // The same user JSON with email_verified set to false. replace works on the temporary copy
        // returned by userJson().
        const QByteArray unverified =
            AuthFixture::userJson().replace(R"("email_verified":true)", R"("email_verified":false)");
        QTest::newRow("no session") << QByteArray() << 200 << QByteArray() << "LoginScreen"
                                    << "" << false;
        QTest::newRow("verified profile") << verified << 200 << R"({"success":true,"user":)" + verified + "}"
                                          << "MainMenuScreen"
                                          << "" << true;
        // The server's profile differs from the cached one: it is unverified and has a new.pilot@
        // address. The expected address shows that the fresh profile decides the route, not the
        // cache.
        QTest::newRow("unverified profile")
            << verified << 200
            << R"({"success":true,"user":)" + QByteArray(unverified).replace("pilot@", "new.pilot@") + "}"
            << "VerifyEmailScreen"
            << "new.pilot@example.com" << true;
        QTest::newRow("no network, verified cache") << verified << 0 << QByteArray() << "MainMenuScreen"
                                                    << "" << true;
        QTest::newRow("no network, unverified cache")
            << unverified << 0 << QByteArray() << "VerifyEmailScreen"
            << "pilot@example.com" << true;
        // A 401 reply: the row expects the stored session to be dropped, so routing goes to login
        // and isLoggedIn ends false.
        QTest::newRow("session refused")
            << verified << 401 << QByteArray(R"({"success":false})") << "LoginScreen"
            << "" << false;
    }
    void routesByAccountState() {
        QFETCH(QByteArray, cachedUser);
        QFETCH(int, profileStatus);
        QFETCH(QByteArray, profile);
        QFETCH(QString, destination);
        QFETCH(QString, verifyAddress);
        QFETCH(bool, loggedIn);

        SplashFixture f;
        if (!cachedUser.isEmpty())
            f.storeSession(cachedUser);
        f.account.server.setReply("GET", "/api/profile.php",
                                  profileStatus == 0 ? Reply::closeConnection()
                                                     : Reply::json(profileStatus, profile));
        // Capturing starts before start(), so lines logged during the first steps are kept.
        LogCapture log;
        f.start();
        QTRY_VERIFY_WITH_TIMEOUT(f.routed(), 5000);

        // Depth 1 means the destination replaced the splash instead of stacking on it. fadeMsAt(0)
        // checks that it appeared with a 300 ms fade.
        QCOMPARE(f.navigator().depth(), 1);
        QCOMPARE(f.navigator().fadeMsAt(0), 300);
        QCOMPARE(QString(f.navigator().top()->metaObject()->className()), destination);
        if (auto* verify = qobject_cast<VerifyEmailScreen*>(f.navigator().top()))
            QCOMPARE(verify->email(), verifyAddress);
        QVERIFY(log.lines().contains(QString(">>> SPLASH: Navigating... isLoggedIn=") +
                                     (loggedIn ? "true" : "false")));
        QCOMPARE(f.harness->state().auth().isLoggedIn(), loggedIn);
        if (destination == "MainMenuScreen") {
            f.harness->settle(400);
            QCOMPARE(f.harness->text("accountLabel"), QString("MAVERICK"));
        }
    }

    void showsEachStepWithItsProgress() {
        SplashFixture f;
        // No version file: the check finds nothing and the sequence goes on.
        LogCapture log;
        f.start();
        QTRY_VERIFY_WITH_TIMEOUT(f.routed(), 5000);
        // Five steps in 20% increments. Exact equality shows each status was emitted once, in this
        // order, with none skipped or repeated.
        QCOMPARE(f.statuses, (QStringList{"INITIALIZING SYSTEM 20%", "LOADING CONFIGURATION 40%",
                                          "CHECKING FOR UPDATES 60%", "CHECKING AUTHENTICATION 80%",
                                          "SYSTEM READY 100%"}));
        const QStringList expected = {
            ">>> SPLASH: Starting update check...", ">>> SPLASH: Update info received: NO",
            ">>> SPLASH: No update available", ">>> SPLASH: Navigating... isLoggedIn=false"};
        // Only lines with the splash prefix are compared, so other log output during start-up does
        // not affect the check.
        QStringList splashLines;
        for (const QString& line : log.lines())
            if (line.startsWith(">>> SPLASH: "))
                splashLines.append(line);
        QCOMPARE(splashLines, expected);
    }

    void unreachableVersionFileStillEndsReady() {
        SplashFixture f;
        // The version-file request has its connection dropped. The test expects the error to be
        // logged only: the sequence still reaches 100% and the splash is not left in its error
        // state.
        f.account.server.setReply("GET", "/version.json", Reply::closeConnection());
        LogCapture log;
        f.start();
        QTRY_VERIFY_WITH_TIMEOUT(f.routed(), 5000);
        QVERIFY(log.contains("Error checking for updates: Exception: Could not reach the server"));
        QCOMPARE(f.statuses.last(), QString("SYSTEM READY 100%"));
        QVERIFY(!f.splash->hasError());
    }

    void failedInitialisationShowsErrorAndRoutesAnyway() {
        SplashFixture f;
        LogCapture log;
        // Slow enough to see the error state before the routing.
        f.start(
            []() -> QCoro::Task<> {
                // The co_return makes the lambda a coroutine, so the exception is carried by the
                // returned task instead of escaping the call.
                throw AppError("checklist store unreadable");
                co_return;
            },
            0.2);
        QTRY_VERIFY_WITH_TIMEOUT(f.splash->hasError(), 5000);
        QCOMPARE(f.splash->statusText(), QString("ERROR: INITIALIZATION FAILED"));
        // 40% is the configuration step's value, so the failure is reported at that step, after
        // the 20% initialising step.
        QCOMPARE(f.splash->percentText(), QString("40%"));
        QVERIFY(!f.routed());
        QTRY_VERIFY_WITH_TIMEOUT(f.routed(), 5000);
        // The splash still routes after the error, here to login because no session was stored.
        QVERIFY(qobject_cast<LoginScreen*>(f.navigator().top()));
        // The update check never starts once initialisation has failed.
        QVERIFY(!log.contains(">>> SPLASH: Starting update check"));
    }

    // Rows combine the version file's is_critical flag with a stored skipped_version equal to the
    // offered 1.6.0. A skip hides only a non-critical update.
    void offersUpdatesAsDecided_data() {
        QTest::addColumn<bool>("critical");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<bool>("shown");
        QTest::newRow("new version") << false << false << true;
        QTest::newRow("skipped version") << false << true << false;
        QTest::newRow("critical though skipped") << true << true << true;
    }
    void offersUpdatesAsDecided() {
        QFETCH(bool, critical);
        QFETCH(bool, skipped);
        QFETCH(bool, shown);
        SplashFixture f;
        // The version file offers 1.6.0, build 12, with a one-entry changelog.
        f.account.server.setReply(
            "GET", "/version.json",
            Reply::json(200, QByteArray(R"({"version":"1.6.0","build_number":12,"changelog":["Faster"],)") +
                                 R"("is_critical":)" + (critical ? "true" : "false") + "}"));
        if (skipped)
            f.account.preferences.setString("skipped_version", "1.6.0");
        LogCapture log;
        f.start();

        // When nothing is shown, the splash logs the skip and routes without opening a dialog.
        if (!shown) {
            QTRY_VERIFY_WITH_TIMEOUT(f.routed(), 5000);
            QVERIFY(log.lines().contains(">>> SPLASH: Update was skipped by user"));
            return;
        }
        // The dialog pointer is taken before the dialog opens, and the same object is checked
        // again after the tap outside it.
        UpdateDialog* dialog = f.splash->updateDialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isOpen(), 5000);
        QVERIFY(log.lines().contains(QString(">>> SPLASH: Update found - Version: 1.6.0, Critical: ") +
                                     (critical ? "true" : "false")));
        QVERIFY(log.lines().contains(QString(">>> SPLASH: hasSkipped=") + (skipped ? "true" : "false")));
        QVERIFY(log.lines().contains(">>> SPLASH: Showing update dialog NOW on splash screen!"));
        QCOMPARE(f.harness->text("dialogTitle"),
                 critical ? QString("CRITICAL UPDATE") : QString("UPDATE AVAILABLE"));
        // Only a non-critical update offers a skip button.
        QCOMPARE(f.harness->item("skipButton") != nullptr, !critical);
        QVERIFY(f.harness->item("changelogHeading"));

        // The sequence waits for the dialog.
        f.harness->settle(300);
        QVERIFY(!f.routed());
        QCOMPARE(f.splash->statusText(), QString("CHECKING FOR UPDATES"));
        // A tap beside the dialog.
        f.harness->clickAt(QPointF(4, 4));
        // A tap outside closes an ordinary update dialog but not a critical one. The critical
        // dialog then needs the later button.
        QCOMPARE(dialog->isOpen(), critical);
        if (critical)
            QVERIFY(f.harness->click("laterButton"));
        QVERIFY(!dialog->isOpen());
        // Once the dialog is closed, either way, the sequence resumes and routes.
        QTRY_VERIFY_WITH_TIMEOUT(f.routed(), 5000);
    }
};

QTEST_MAIN(SplashScreenTest)
#include "tst_splash_screen.moc"
