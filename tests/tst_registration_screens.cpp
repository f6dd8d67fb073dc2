/*
 * Drives the registration and email-verification screens through an AccountScreenFixture, whose
 * local test server gets a canned reply before each screen is shown. Each test either types into
 * named fields and clicks named buttons through the harness, or calls the screen's setters, submit
 * and verify directly. It then waits with settle or a QTRY macro until any reply has been handled.
 * Assertions read back the shown texts, the request counts and bodies seen by the server, the
 * navigator's stack, the auth provider's state, and the stored token or cached user. Each
 * data-driven test pairs a _data slot that fills named columns with a test slot that fetches them
 * by the same names.
 */
#include "account_screen_fixture.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/account/login_screen.h"
#include "screens/account/register_screen.h"
#include "screens/account/verify_email_screen.h"
#include "screens/menu/main_menu_screen.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {
// The frame colour of the box a text field sits in.
QColor frameOf(const QQuickItem* field) {
    // Looks up the border object on the enclosing item; when that item has none, the function
    // returns a default, invalid QColor, which fails any comparison against a real colour.
    const QObject* border = field->parentItem()->property("border").value<QObject*>();
    return border ? border->property("color").value<QColor>() : QColor();
}
double sceneTop(const QQuickItem* item) {
    // Scene coordinates are used, so a layout shift anywhere above the item changes this value
    // even when the item's own position inside its parent stays the same.
    return item->mapToScene(QPointF(0, 0)).y();
}
// Keys typed into whatever has the focus.
void typeKeys(QWindow* window, const QString& text) {
    // Each character becomes one Latin-1 key click, so this helper only suits the plain ASCII text
    // the tests type.
    for (QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}
} // namespace

class RegistrationScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the order of the local checks when several fail at once: required fields first,
    // then username length, email format, password length and finally the confirmation match.
    void registrationChecksInOrder_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error"); // empty: sent

        QTest::newRow("no username") << ""
                                     << "a@b.co"
                                     << "secret1"
                                     << "secret1"
                                     << "ALL FIELDS ARE REQUIRED";
        // Three blanks trim to nothing, so an email of blanks counts as missing rather than as a
        // malformed address.
        QTest::newRow("email of blanks") << "maverick"
                                         << "   "
                                         << "secret1"
                                         << "secret1"
                                         << "ALL FIELDS ARE REQUIRED";
        QTest::newRow("no password") << "maverick"
                                     << "a@b.co"
                                     << ""
                                     << ""
                                     << "ALL FIELDS ARE REQUIRED";
        // The username "  mv  " trims to 2 characters, and the email "bad" and password "123" also
        // fail, yet only the username message is expected, so trimming precedes the length check
        // and username length is checked before email and password.
        QTest::newRow("two characters within blanks") << "  mv  "
                                                      << "bad"
                                                      << "123"
                                                      << ""
                                                      << "USERNAME MUST BE AT LEAST 3 CHARACTERS";
        // Lengths count characters, not UTF-16 units: two emoji are two.
        QTest::newRow("two emoji are two characters") << QString::fromUtf8("\U0001F600\U0001F600") << "a@b.co"
                                                      << "secret1"
                                                      << "secret1"
                                                      << "USERNAME MUST BE AT LEAST 3 CHARACTERS";
        // Three supplementary characters (six UTF-16 units) pass as a username, while five of them
        // (ten units) must still fail the six-character password minimum, so lengths must count
        // code points.
        QTest::newRow("five rare CJK characters are five")
            << QString::fromUtf8("\U00020000\U00020001\U00020002") << "a@b.co"
            << QString::fromUtf8("\U00020000\U00020001\U00020002\U00020003\U00020004") << ""
            << "PASSWORD MUST BE AT LEAST 6 CHARACTERS";
        // The password "1" is also too short, but the email message wins, so the email format is
        // checked before the password length.
        QTest::newRow("address without dot after the at sign") << "maverick"
                                                               << "pilot@example"
                                                               << "1"
                                                               << ""
                                                               << "INVALID EMAIL ADDRESS";
        QTest::newRow("five-character password") << "maverick"
                                                 << "a@b.co"
                                                 << "12345"
                                                 << "12345"
                                                 << "PASSWORD MUST BE AT LEAST 6 CHARACTERS";
        // An empty confirmation alone does not trigger the required-fields message; it only
        // reaches the match check.
        QTest::newRow("empty confirmation") << "maverick"
                                            << "a@b.co"
                                            << "secret1"
                                            << ""
                                            << "PASSWORDS DO NOT MATCH";
        // Blanks around the username and email are trimmed, as the sent body shows, but six blanks
        // are kept as a six-character password and the request goes through.
        QTest::newRow("six blanks are a password") << " maverick "
                                                   << " a@b.co "
                                                   << "      "
                                                   << "      "
                                                   << "";
    }
    void registrationChecksInOrder() {
        QFETCH(QString, username);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        AccountScreenFixture f;
        // Every row gets a 409 reply, so a request that does get through ends with the server's
        // message, upper-cased, which tells it apart from a local check.
        f.account.server.setReply(
            "POST", "/api/register.php",
            Reply::json(409, R"({"success":false,"error":"Email already registered"})"));
        auto* screen = new RegisterScreen(f.h().state());
        f.h().show(new LoginScreen(f.h().state()), screen);
        QVERIFY(f.h().typeText("usernameField", username));
        QVERIFY(f.h().typeText("emailField", email));
        QVERIFY(f.h().typeText("passwordField", password));
        QVERIFY(f.h().typeText("confirmField", confirmation));
        QVERIFY(f.h().click("registerButton"));
        // Gives any request time to be answered before either branch reads the error text and
        // request count.
        f.h().settle(200);

        // A non-empty expected error means a local check must stop the submit: its message shows
        // and the endpoint sees zero requests.
        if (!error.isEmpty()) {
            QCOMPARE(f.h().text("registerError"), error);
            QCOMPARE(f.requestsTo("/api/register.php"), 0);
            return;
        }
        // Only the six-blanks row reaches this point; the body holds the trimmed username and
        // email and the untouched password, and the 409 message then shows upper-cased.
        QCOMPARE(f.lastBody("/api/register.php"),
                 QByteArray(R"({"username":"maverick","email":"a@b.co","password":"      "})"));
        QCOMPARE(f.h().text("registerError"), QString("EMAIL ALREADY REGISTERED"));
    }

    // After a server error is shown, a later submit that fails a local check replaces the screen's
    // text with the local message, while the auth provider keeps the server's message in its own
    // case, so the two are held separately.
    void ownCheckTakesPrecedenceOverTheServerMessage() {
        AccountScreenFixture f;
        f.account.server.setReply(
            "POST", "/api/register.php",
            Reply::json(409, R"({"success":false,"error":"Email already registered"})"));
        auto* screen = new RegisterScreen(f.h().state());
        f.h().show(screen);
        screen->setUsername("maverick");
        screen->setEmail("a@b.co");
        screen->setPassword("secret1");
        screen->setConfirmPassword("secret1");
        screen->submit();
        // Polls until the asynchronous 409 reply has been handled.
        QTRY_COMPARE(screen->errorText(), QString("EMAIL ALREADY REGISTERED"));
        screen->setConfirmPassword("secret2");
        screen->submit();
        QCOMPARE(screen->errorText(), QString("PASSWORDS DO NOT MATCH"));
        QCOMPARE(f.h().state().auth().errorMessage(), QString("Email already registered"));
    }

    // The rows fix the accepted form: letters, digits, dots, hyphens and underscores, capitals
    // allowed, something before a single at sign, a dot after it and no trailing dot. Plus signs,
    // blanks, non-ASCII letters and a trailing newline are rejected, so the whole string must
    // match.
    void recognisesEmailAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "pilot@example.com" << true;
        QTest::newRow("all allowed characters") << "a.b-c_d9@x-y.z_1.co_m" << true;
        QTest::newRow("capitals") << "PILOT@EXAMPLE.COM" << true;
        QTest::newRow("no dot after the at sign") << "pilot@example" << false;
        QTest::newRow("blank inside") << "pi lot@example.com" << false;
        QTest::newRow("ends in a dot") << "pilot@example.com." << false;
        QTest::newRow("plus sign") << "pilot+x@example.com" << false;
        QTest::newRow("letter beyond ASCII") << "pilöt@example.com" << false;
        QTest::newRow("two at signs") << "a@b@example.com" << false;
        QTest::newRow("trailing newline") << "pilot@example.com\n" << false;
        QTest::newRow("nothing before the at sign") << "@example.com" << false;
    }
    void recognisesEmailAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        // isValidEmail is static, so no screen or fixture is needed.
        QCOMPARE(RegisterScreen::isValidEmail(address), valid);
    }

    // A successful registration whose user is not yet verified must replace the whole stack by the
    // verify screen, pass it the trimmed email, sign the user in and store the returned token.
    void registrationLeadsToVerificationAlone() {
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/register.php",
                                  Reply::json(200, AuthFixture::successWithUser(
                                                       R"(,"email_verified":false,"auth_token":"tok-3")")));
        auto* login = new LoginScreen(f.h().state());
        auto* screen = new RegisterScreen(f.h().state());
        f.h().show(login, screen);
        // Blanks are added around the values so the verify screen can be shown to receive the
        // trimmed email with its case kept.
        screen->setUsername(" Maverick ");
        screen->setEmail(" New.Pilot@example.com ");
        screen->setPassword("secret1");
        screen->setConfirmPassword("secret1");
        QVERIFY(f.h().click("registerButton"));
        Navigator& navigator = f.h().state().navigator();
        QTRY_VERIFY(qobject_cast<VerifyEmailScreen*>(navigator.top()));
        // Depth 1 means the login and register screens are gone, not left beneath the verify
        // screen.
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.fadeMsAt(0), 300);
        QCOMPARE(qobject_cast<VerifyEmailScreen*>(navigator.top())->email(),
                 QString("New.Pilot@example.com"));
        QVERIFY(f.h().state().auth().isLoggedIn());
        QCOMPARE(f.account.storedToken(), std::optional<QString>("tok-3"));
    }

    // A trailing blank does not count as the sixth character, a letter passes the local check,
    // which is on length only, and the field keeps just the first six of seven typed characters.
    void verificationChecksTheCodeFirst_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sentCode"); // empty: nothing sent
        QTest::newRow("five digits") << "12345"
                                     << "";
        QTest::newRow("five digits and a blank") << "12345 "
                                                 << "";
        QTest::newRow("six characters") << "12a456"
                                        << "12a456";
        QTest::newRow("seven typed, six kept") << "1234567"
                                               << "123456";
    }
    void verificationChecksTheCodeFirst() {
        QFETCH(QString, typed);
        QFETCH(QString, sentCode);
        AccountScreenFixture f;
        // The 400 reply makes any sent code end in the server's message upper-cased, "INVALID
        // CODE", which tells a sent code apart from a local rejection.
        f.account.server.setReply("POST", "/api/verify_email.php",
                                  Reply::json(400, R"({"success":false,"error":"Invalid code"})"));
        auto* screen = new VerifyEmailScreen(f.h().state(), "pilot@example.com");
        f.h().show(screen);
        QVERIFY(f.h().typeText("codeField", typed));
        QVERIFY(f.h().click("verifyButton"));
        f.h().settle(200);
        if (sentCode.isEmpty()) {
            QCOMPARE(f.h().text("verifyError"), QString("ENTER THE 6-DIGIT CODE"));
            QCOMPARE(f.requestsTo("/api/verify_email.php"), 0);
            return;
        }
        QCOMPARE(f.lastBody("/api/verify_email.php"),
                 QByteArray(R"({"email":"pilot@example.com","code":")" + sentCode.toUtf8() + R"("})"));
        QCOMPARE(f.h().text("verifyError"), QString("INVALID CODE"));
    }

    // On a desktop both forms open ready for typing, and Enter submits them
    // from any field.
    void formsWorkFromTheKeyboard() {
        // Typing "mv" and pressing Return yields the required-fields message rather than the
        // username-length one, which shows both that Return submitted and that the required check
        // runs first.
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/verify_email.php",
                                  Reply::json(400, R"({"success":false,"error":"Invalid code"})"));
        auto* registration = new RegisterScreen(f.h().state());
        f.h().show(new LoginScreen(f.h().state()), registration);
        QVERIFY(f.h().item("usernameField")->hasActiveFocus());
        // The focused field's frame colour is checked as visible proof of focus: cyan on the
        // registration form, green on the verify form.
        QCOMPARE(frameOf(f.h().item("usernameField")), QColor(0x00, 0xFF, 0xFF));
        typeKeys(f.h().window(), "mv");
        QTest::keyClick(f.h().window(), Qt::Key_Return);
        f.h().settle(50);
        QCOMPARE(f.h().text("registerError"), QString("ALL FIELDS ARE REQUIRED"));

        auto* verify = new VerifyEmailScreen(f.h().state(), "pilot@example.com");
        f.h().show(new LoginScreen(f.h().state()), verify);
        QQuickItem* code = f.h().item("codeField");
        QVERIFY(code->hasActiveFocus());
        QCOMPARE(frameOf(code), QColor(0x00, 0xFF, 0x00));
        // The hint stays while the empty field has the focus.
        QCOMPARE(f.h().text("codeFieldHint"), QString("000000"));
        typeKeys(f.h().window(), "123456");
        // Once the field holds text, the harness no longer finds the hint item at all.
        QVERIFY(!f.h().item("codeFieldHint"));
        QTest::keyClick(f.h().window(), Qt::Key_Return);
        // Return from the code field submits; QTRY waits for the single request to arrive.
        QTRY_COMPARE(f.requestsTo("/api/verify_email.php"), 1);
    }

    // A message under the code field has its room already: the buttons stay put.
    void verificationMessagesMoveNothing() {
        AccountScreenFixture f;
        auto* screen = new VerifyEmailScreen(f.h().state(), "pilot@example.com");
        f.h().show(screen);
        // The button's scene position is taken before the message appears and must be exactly the
        // same afterwards.
        const double verifyTop = sceneTop(f.h().item("verifyButton"));
        // Clicking with an empty field triggers the local "ENTER THE 6-DIGIT CODE" message without
        // any request.
        QVERIFY(f.h().click("verifyButton"));
        f.h().settle(300);
        QCOMPARE(f.h().text("verifyError"), QString("ENTER THE 6-DIGIT CODE"));
        QCOMPARE(sceneTop(f.h().item("verifyButton")), verifyTop);
    }

    // A new code makes the one in the field useless: it goes; a failed resend keeps it.
    void resendClearsTheCodeOnlyWhenANewOneIsSent() {
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/resend_verification.php",
                                  Reply::json(429, R"({"success":false,"error":"Too many requests"})"));
        auto* screen = new VerifyEmailScreen(f.h().state(), "pilot@example.com");
        f.h().show(screen);
        QVERIFY(f.h().typeText("codeField", "111111"));
        QVERIFY(f.h().click("resendButton"));
        // Waits for the resend to finish; the settle then lets the field update before it is read.
        QTRY_VERIFY(!screen->isResending());
        f.h().settle(50);
        QCOMPARE(f.h().text("codeField"), QString("111111"));

        f.account.server.setReply("POST", "/api/resend_verification.php",
                                  Reply::json(200, R"({"success":true})"));
        QVERIFY(f.h().click("resendButton"));
        QTRY_VERIFY(!screen->isResending());
        f.h().settle(50);
        // After a successful resend both the screen's code property and the visible field are
        // cleared.
        QCOMPARE(screen->code(), QString());
        QCOMPARE(f.h().text("codeField"), QString());
        QCOMPARE(f.h().text("verifyInfo"), QString("NEW CODE SENT"));
    }

    void resendAndVerifyReportSeparately() {
        AccountScreenFixture f;
        Reply resent = Reply::json(200, R"({"success":true})");
        // Holding the resend reply back for 300 ms keeps it in flight, so the next two checks see
        // isResending true while verification stays idle.
        resent.delayMs = 300;
        f.account.server.setReply("POST", "/api/resend_verification.php", resent);
        f.account.server.setReply("POST", "/api/verify_email.php",
                                  Reply::json(400, R"({"success":false,"error":"Code expired"})"));
        auto* screen = new VerifyEmailScreen(f.h().state(), "pilot@example.com");
        f.h().show(screen);
        QVERIFY(f.h().click("resendButton"));
        QVERIFY(screen->isResending());
        // Verification stays available while a resend runs.
        QVERIFY(!screen->isVerifying());
        QTRY_VERIFY(!screen->isResending());
        f.h().settle(50);
        QCOMPARE(f.h().text("verifyInfo"), QString("NEW CODE SENT"));
        QCOMPARE(f.lastBody("/api/resend_verification.php"), QByteArray(R"({"email":"pilot@example.com"})"));

        screen->setCode("654321");
        QVERIFY(f.h().click("verifyButton"));
        QTRY_VERIFY(!screen->isVerifying());
        f.h().settle(50);
        // The verify error removes the earlier "NEW CODE SENT" line, and the screen stays on top
        // after a failed verification.
        QVERIFY(!f.h().item("verifyInfo"));
        QCOMPARE(f.h().text("verifyError"), QString("CODE EXPIRED"));
        QCOMPARE(f.h().state().navigator().top(), screen);
    }

    // After verification the account state and the cached record say so: the
    // next start without network goes straight to the main menu.
    void verifiedPilotReachesTheMainMenuAlone() {
        AccountScreenFixture f;
        f.account.server.setReply(
            "GET", "/api/profile.php",
            Reply::json(200, AuthFixture::successWithUser(R"(,"email_verified":false)")));
        // The token must be stored before init so that init has a session to restore and fetches
        // the profile.
        runTask(f.account.credentials.write(AuthService::tokenKey, "tok-pilot"));
        runTask(f.h().state().auth().init());
        QVERIFY(!f.h().state().auth().user()->emailVerified);
        f.account.server.setReply("POST", "/api/verify_email.php", Reply::json(200, R"({"success":true})"));
        auto* screen = new VerifyEmailScreen(f.h().state(), "pilot@example.com");
        f.h().show(new LoginScreen(f.h().state()), screen);
        // The verify screen offers no back button even though a login screen lies beneath it.
        QVERIFY(!f.h().item("backButton"));
        screen->setCode("123456");
        screen->verify();
        Navigator& navigator = f.h().state().navigator();
        QTRY_VERIFY(qobject_cast<MainMenuScreen*>(navigator.top()));
        // Depth 1: a successful verification replaces the login and verify screens by the main
        // menu alone.
        QCOMPARE(navigator.depth(), 1);
        QVERIFY(f.h().state().auth().user()->emailVerified);
        // Reads the cached record through the service to prove the verified flag was written to
        // storage, not just to memory.
        const std::optional<User> cached = runTask(f.account.service.getCachedUser());
        QVERIFY(cached && cached->emailVerified);
    }

    void menuBadgeFollowsTheSignedInPilot() {
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/login.php", Reply::json(200, AuthFixture::successWithUser()));
        AuthProvider& auth = f.h().state().auth();
        f.h().show(new MainMenuScreen(f.h().state()));
        // Signed out, the badge reads OFFLINE in amber; signed in, it shows the username
        // upper-cased in green, and logging out returns it to OFFLINE and amber.
        QCOMPARE(f.h().text("accountLabel"), QString("OFFLINE"));
        QVERIFY(runTask(auth.login("pilot@example.com", "secret1")));
        f.h().settle(50);
        QCOMPARE(f.h().text("accountLabel"), QString("MAVERICK"));
        QCOMPARE(f.h().item("accountLabel")->property("color").value<QColor>(), QColor(0x00, 0xFF, 0x00));
        runTask(auth.logout());
        f.h().settle(50);
        QCOMPARE(f.h().text("accountLabel"), QString("OFFLINE"));
        QCOMPARE(f.h().item("accountLabel")->property("color").value<QColor>(), QColor(0xFF, 0xAA, 0x00));
    }

    // The server allows 32 characters; the badge cuts the name short rather
    // than cover the clocks, down to the narrowest phone.
    void longNameGivesWayToTheClocks_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 412;
        QTest::newRow("narrow phone") << 320;
    }
    void longNameGivesWayToTheClocks() {
        QFETCH(int, width);
        AccountScreenFixture f(false, QSize(width, 915));
        const QByteArray longName = "Flight_Lieutenant_Maverick_Jones";
        // Guards that the name used is exactly 32 bytes long, so an edit to the string cannot
        // quietly weaken the test.
        QCOMPARE(longName.size(), 32);
        f.account.server.setReply(
            "POST", "/api/login.php",
            Reply::json(200, AuthFixture::successWithUser().replace("Maverick", longName)));
        f.h().show(new MainMenuScreen(f.h().state()));
        QVERIFY(runTask(f.h().state().auth().login("pilot@example.com", "secret1")));
        f.h().settle(50);

        // Maps each item's own rectangle into the scene; an item that is not found gives an empty
        // rectangle, which the next check rejects.
        const auto sceneRect = [&f](const QString& name) {
            QQuickItem* item = f.h().item(name);
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        const QRectF badge = sceneRect("accountBadge");
        const QRectF clocks = sceneRect("clocks");
        const QRectF label = sceneRect("accountLabel");
        QVERIFY(!clocks.isEmpty() && !badge.isEmpty());
        // The badge must start strictly to the right of the clocks; the message prints both edges
        // when it does not.
        QVERIFY2(badge.left() > clocks.right(),
                 qPrintable(QString("badge at %1, clocks end at %2").arg(badge.left()).arg(clocks.right())));
        QVERIFY(badge.right() <= width);
        QVERIFY(badge.contains(label));
        // The label's text stays the full upper-cased name; the shortening happens only in
        // drawing, as the truncated property shows.
        QCOMPARE(f.h().text("accountLabel"), QString::fromLatin1(longName.toUpper()));
        QVERIFY(f.h().item("accountLabel")->property("truncated").toBool());
    }
};

QTEST_MAIN(RegistrationScreensTest)
#include "tst_registration_screens.moc"
