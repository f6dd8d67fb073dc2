/*
 * Drives the sign-in screen and its password-reset dialog through a screen harness, with an
 * account fixture whose test HTTP server answers each endpoint with a reply set before the screen
 * is shown. Each test builds its own fixture, creates a LoginScreen, acts through clicks, typed
 * keys or the screen's own setters, then waits with QTRY or settle before checking request counts,
 * request bodies, message-bar text and colour, focus, layout positions and which screen the
 * navigator holds. Data-driven tests pair a `_data` slot that fills the rows with a slot that
 * reads them back through QFETCH.
 */
#include "account_screen_fixture.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/account/login_screen.h"
#include "screens/account/register_screen.h"
#include "screens/account/verify_email_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "theme/palette.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using Reply = TestHttpServer::Reply;

namespace {
// Compared with the field's `echoMode` property read as an int, so a hidden field must report
// exactly this value and a revealed one any other.
constexpr int passwordEchoMode = 2; // TextInput.Password
// Expected message-bar background for a refused local check, read through paletteColor.
const QColor amber(0xFF, 0xAA, 0x00);
// Expected message-bar background after a successful password reset.
const QColor green(0x00, 0xFF, 0x00);
// Frame colour of the field that has the focus; any other colour means the field is not showing
// focus.
const QColor cyan(0x00, 0xFF, 0xFF);

// The frame colour of the box a text field sits in.
QColor frameOf(const QQuickItem* field) {
    // The field's parent item must exist, since it is dereferenced before the check; a parent with
    // no `border` object yields an invalid QColor, which never equals cyan.
    const QObject* border = field->parentItem()->property("border").value<QObject*>();
    return border ? border->property("color").value<QColor>() : QColor();
}
double sceneTop(const QQuickItem* item) {
    // Maps the item's own origin into scene coordinates, so a shift of any ancestor also changes
    // the result; equal values before and after an error prove nothing above the item moved.
    return item->mapToScene(QPointF(0, 0)).y();
}
// Keys typed into whatever has the focus.
void typeKeys(QWindow* window, const QString& text) {
    // One key click per character, so the text passes through whatever has the active focus
    // instead of being set as a property; only characters with a Latin-1 form type as themselves.
    for (QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}
} // namespace

// Each slot stands alone with its own fixture, so replies, navigator stack and dialog state never
// carry from one test to the next.
class LoginScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows show that the email is checked after trimming while the password is checked untrimmed:
    // three blanks as email stop the request, three blanks as password go out.
    void requiresEmailAndPassword_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("email of blanks") << "   "
                                         << "secret1" << false;
        QTest::newRow("no password") << "pilot@example.com"
                                     << "" << false;
        QTest::newRow("password of blanks is sent as typed") << "pilot@example.com"
                                                             << "   " << true;
    }
    // A row with `sent` set must produce exactly one request whose body carries the password
    // unchanged; every other row must produce none and show the local warning instead.
    void requiresEmailAndPassword() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        AccountScreenFixture f;
        // A refusal is set so that a row which does send gets an answer and the screen stays where
        // it is.
        f.account.server.setReply("POST", "/api/login.php",
                                  Reply::json(401, R"({"success":false,"error":"x"})"));
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        QVERIFY(f.h().typeText("emailField", email));
        QVERIFY(f.h().typeText("passwordField", password));
        // The typed text reaches the screen's email property verbatim, blanks included, so the
        // later check rests on the screen's own trimming.
        QCOMPARE(login->email(), email);
        QVERIFY(f.h().click("loginButton"));
        // Gives a request, if one was sent, time to reach the server before counting.
        f.h().settle(200);

        QCOMPARE(f.requestsTo("/api/login.php"), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(f.lastBody("/api/login.php"),
                     QByteArray(R"({"email":"pilot@example.com","password":"   "})"));
            return;
        }
        QCOMPARE(f.h().text("messageBarText"), QString("EMAIL AND PASSWORD REQUIRED"));
        QCOMPARE(paletteColor(login->messages()->background(), false), amber);
    }

    // The one difference between rows is the `email_verified` flag in the server's answer.
    void signedInPilotGoesOnByVerification_data() {
        QTest::addColumn<bool>("verified");
        QTest::newRow("verified") << true;
        QTest::newRow("unverified") << false;
    }
    void signedInPilotGoesOnByVerification() {
        QFETCH(bool, verified);
        AccountScreenFixture f;
        // The server's record names another address: the one typed is used.
        QByteArray answer =
            AuthFixture::successWithUser(R"(,"auth_token":"tok-2")").replace("pilot@", "server@");
        // This replace only works while the fixture's answer contains the flag written exactly as
        // `"email_verified":true`.
        if (!verified)
            answer.replace(R"("email_verified":true)", R"("email_verified":false)");
        f.account.server.setReply("POST", "/api/login.php", Reply::json(200, answer));
        // A QPointer so the test can tell whether the screen still exists after the navigator has
        // moved past it.
        QPointer<LoginScreen> login = new LoginScreen(f.h().state());
        f.h().show(login);
        // Leading and trailing blanks with mixed case: the body below shows the blanks removed and
        // the case kept.
        login->setEmail("  Pilot@Example.com ");
        login->setPassword("secret1");
        login->login();
        // The answer arrives asynchronously; the wait ends when another screen is on top.
        QTRY_VERIFY(f.h().state().navigator().top() != login);

        Navigator& navigator = f.h().state().navigator();
        // Depth 1 means the next screen replaced the login screen rather than being pushed over
        // it, with a 300 ms fade.
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.fadeMsAt(0), 300);
        if (verified) {
            QVERIFY(qobject_cast<MainMenuScreen*>(navigator.top()));
        } else {
            auto* verify = qobject_cast<VerifyEmailScreen*>(navigator.top());
            QVERIFY(verify);
            // The verification screen gets the typed address after trimming, not the server's
            // `server@` record.
            QCOMPARE(verify->email(), QString("Pilot@Example.com"));
        }
        QCOMPARE(f.lastBody("/api/login.php"),
                 QByteArray(R"({"email":"Pilot@Example.com","password":"secret1"})"));
        // The password typed here is gone once the screen has closed.
        QVERIFY(login);
        // The screen still exists at this point, so an empty password shows it was cleared, not
        // lost with the object.
        QCOMPARE(login->password(), QString());
    }

    // The keychain could not keep the token: the pilot hears it once, on the
    // screen the sign-in leads to, and no cached record is left behind.
    void sessionForThisRunOnlyIsToldOnce() {
        AccountScreenFixture f;
        // Makes the credential store report that the token was kept only in memory.
        f.account.credentials.fellBackToMemory = true;
        f.account.server.setReply("POST", "/api/login.php",
                                  Reply::json(200, AuthFixture::successWithUser(R"(,"auth_token":"tok-2")")));
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        login->setEmail("pilot@example.com");
        login->setPassword("secret1");
        login->login();
        QTRY_VERIFY(qobject_cast<MainMenuScreen*>(f.h().state().navigator().top()));
        f.h().settle(400);
        // The notice appears on the menu the sign-in led to, after the 400 ms settle lets the fade
        // finish.
        QVERIFY(f.h().text("messageBarText").startsWith("SIGNED IN FOR THIS SESSION ONLY"));
        // No cached user record is written when the token could not be kept.
        QCOMPARE(f.account.cachedUserText(), std::nullopt);

        // Tapping the text dismisses the bar; a second sign-in straight through the auth service
        // then leaves it gone, so the notice is shown only once.
        QVERIFY(f.h().click("messageBarText"));
        QVERIFY(!f.h().item("messageBar"));
        QVERIFY(runTask(f.h().state().auth().login("pilot@example.com", "secret1")));
        f.h().settle(50);
        QVERIFY(!f.h().item("messageBar"));
    }

    void failedSignInShowsTheMessageAndKeepsTheFields() {
        AccountScreenFixture f;
        Reply refused = Reply::json(401, R"({"success":false,"error":"Invalid email or password"})");
        // The 300 ms delay keeps the request in flight long enough for the second tap to land
        // while the screen is busy.
        refused.delayMs = 300;
        f.account.server.setReply("POST", "/api/login.php", refused);
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        login->setEmail("pilot@example.com");
        login->setPassword("wrong");
        QVERIFY(f.h().click("loginButton"));
        QVERIFY(login->isLoading());
        // The button is busy: a second tap sends nothing.
        QVERIFY(f.h().click("loginButton"));
        QTRY_VERIFY(!login->isLoading());
        // Only one request, despite two taps, proves the busy state blocks a repeat.
        QCOMPARE(f.requestsTo("/api/login.php"), 1);
        QCOMPARE(f.h().text("loginError"), QString("INVALID EMAIL OR PASSWORD"));
        // A refusal leaves the login screen on top with both fields as the pilot typed them.
        QCOMPARE(f.h().state().navigator().top(), login);
        QCOMPARE(login->email(), QString("pilot@example.com"));
        QCOMPARE(login->password(), QString("wrong"));
    }

    // Nothing listens where the harness's own account service points.
    void unreachableServerIsReportedInPlainWords() {
        // A bare harness, without the account fixture, so the request meets a refused connection
        // and the reported reason is the socket error.
        ScreenHarness h;
        auto* login = new LoginScreen(h.state());
        h.show(login);
        QVERIFY(h.typeText("emailField", "pilot@example.com"));
        QVERIFY(h.typeText("passwordField", "secret1"));
        QVERIFY(h.click("loginButton"));
        QTRY_VERIFY(!login->isLoading());
        h.settle(50);
        QCOMPARE(h.text("loginError"), QString("COULD NOT REACH THE SERVER (CONNECTION REFUSED)"));
    }

    // On a desktop the form is ready for typing: the first field has focus and
    // shows it, and Enter in either field signs in.
    void keyboardAloneSignsIn() {
        AccountScreenFixture f;
        f.account.server.setReply(
            "POST", "/api/login.php",
            Reply::json(401, R"({"success":false,"error":"Invalid email or password"})"));
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        QQuickItem* email = f.h().item("emailField");
        // Focus is on the email field as soon as the screen shows, and its frame turns cyan to
        // show it.
        QVERIFY(email->hasActiveFocus());
        QCOMPARE(frameOf(email), cyan);
        typeKeys(f.h().window(), "pilot@example.com");
        QCOMPARE(login->email(), QString("pilot@example.com"));
        QQuickItem* password = f.h().item("passwordField");
        password->forceActiveFocus();
        // Moving focus to the password field takes the cyan frame away from the email field.
        QVERIFY(frameOf(email) != cyan);
        typeKeys(f.h().window(), "secret1");
        // Return in the password field signs in; the 401 reply keeps the screen so the second
        // attempt can follow.
        QTest::keyClick(f.h().window(), Qt::Key_Return);
        QTRY_COMPARE(f.requestsTo("/api/login.php"), 1);
        QTRY_VERIFY(!login->isLoading());
        email->forceActiveFocus();
        // Enter on the keypad, this time from the email field, sends a second request.
        QTest::keyClick(f.h().window(), Qt::Key_Enter);
        QTRY_COMPARE(f.requestsTo("/api/login.php"), 2);
    }

    // Each step of the reset dialog opens with its first field focused, and
    // Enter in any of its fields acts as the step's button.
    void resetDialogWorksFromTheKeyboard() {
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/forgot_password.php",
                                  Reply::json(200, R"({"success":true})"));
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        QVERIFY(f.h().click("forgotPasswordLink"));
        f.h().settle(50);
        QVERIFY(f.h().item("resetEmailField")->hasActiveFocus());
        QCOMPARE(frameOf(f.h().item("resetEmailField")), cyan);
        typeKeys(f.h().window(), "pilot@example.com");
        QTest::keyClick(f.h().window(), Qt::Key_Return);
        // Return in the email field acts as Send; step 1 is the code entry step.
        QTRY_COMPARE(login->resetDialog()->step(), 1);
        f.h().settle(50);
        QVERIFY(f.h().item("resetCodeField")->hasActiveFocus());
        // The hint stays while the empty field has the focus.
        QCOMPARE(f.h().text("resetCodeFieldHint"), QString("000000"));
        typeKeys(f.h().window(), "12345");
        // Typing the first character removes the hint item altogether.
        QVERIFY(!f.h().item("resetCodeFieldHint"));
        QTest::keyClick(f.h().window(), Qt::Key_Return);
        f.h().settle(50);
        // Return with five digits runs the step's check and shows its error without a request.
        QCOMPARE(f.h().text("resetError"), QString("ENTER THE 6-DIGIT CODE"));
    }

    // The error line has its room before there is an error: nothing moves
    // when one appears, neither on the screen nor in the dialog.
    void anErrorLineMovesNothing() {
        AccountScreenFixture f;
        f.account.server.setReply(
            "POST", "/api/login.php",
            Reply::json(401, R"({"success":false,"error":"Invalid email or password"})"));
        f.account.server.setReply("POST", "/api/forgot_password.php",
                                  Reply::json(200, R"({"success":true})"));
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        // Taken before any error exists, to prove the reserved error line keeps the button fixed
        // once the refusal is shown.
        const double buttonTop = sceneTop(f.h().item("loginButton"));
        login->setEmail("pilot@example.com");
        login->setPassword("wrong");
        login->login();
        QTRY_VERIFY(!login->isLoading());
        f.h().settle(300);
        QVERIFY(f.h().item("loginError"));
        QCOMPARE(sceneTop(f.h().item("loginButton")), buttonTop);

        login->openForgotPassword();
        f.h().settle(50);
        // Panel height and button position are taken with no error, then compared after the
        // blank-email error appears.
        const double panelHeight = f.h().item("dialogPanel")->height();
        const double sendTop = sceneTop(f.h().item("sendCodeButton"));
        QVERIFY(f.h().click("sendCodeButton"));
        f.h().settle(300);
        QCOMPARE(f.h().text("resetError"), QString("ENTER YOUR EMAIL"));
        QCOMPARE(f.h().item("dialogPanel")->height(), panelHeight);
        QCOMPARE(sceneTop(f.h().item("sendCodeButton")), sendTop);
    }

    void passwordStaysHiddenUntilTheEyeIsTapped() {
        AccountScreenFixture f;
        f.h().show(new LoginScreen(f.h().state()));
        QQuickItem* field = f.h().item("passwordField");
        QVERIFY(field);
        // The field starts hidden; each tap on the eye flips it, two taps bring it back.
        QCOMPARE(field->property("echoMode").toInt(), passwordEchoMode);
        QVERIFY(f.h().click("passwordFieldEye"));
        QVERIFY(field->property("echoMode").toInt() != passwordEchoMode);
        QVERIFY(f.h().click("passwordFieldEye"));
        QCOMPARE(field->property("echoMode").toInt(), passwordEchoMode);
    }

    void registrationOpensOnTop() {
        AccountScreenFixture f;
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        QVERIFY(f.h().click("registerLink"));
        Navigator& navigator = f.h().state().navigator();
        // Registration is pushed over the login screen, so depth becomes 2 and the fade is
        // recorded at index 1.
        QCOMPARE(navigator.depth(), 2);
        QVERIFY(qobject_cast<RegisterScreen*>(navigator.top()));
        QCOMPARE(navigator.fadeMsAt(1), 300);
        // 400 ms is past the 300 ms fade, so the back button is reachable when clicked.
        f.h().settle(400);
        QVERIFY(f.h().click("backButton"));
        QCOMPARE(navigator.top(), login);
    }

    void sendCodeChecksAndReportsInTheDialog_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("error");
        // A blank address is refused locally; the request count check below expects no request for
        // it.
        QTest::newRow("blank address")
            << "  " << 200 << QByteArray(R"({"success":true})") << 0 << "ENTER YOUR EMAIL";
        // A server error text is shown in upper case.
        QTest::newRow("server refuses")
            << "pilot@example.com" << 404 << QByteArray(R"({"success":false,"error":"No such account"})") << 0
            << "NO SUCH ACCOUNT";
        // A body that is not JSON is reported as invalid data, whatever the status.
        QTest::newRow("unreadable answer")
            << "pilot@example.com" << 500 << QByteArray("oops") << 0 << "SERVER RETURNED INVALID DATA";
        // Blanks around the address are trimmed both in the request body and in the `Code sent to`
        // line.
        QTest::newRow("code sent") << " pilot@example.com " << 200 << QByteArray(R"({"success":true})") << 1
                                   << "";
    }
    void sendCodeChecksAndReportsInTheDialog() {
        QFETCH(QString, email);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, step);
        QFETCH(QString, error);
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/forgot_password.php", Reply::json(status, answer));
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        QVERIFY(f.h().click("forgotPasswordLink"));
        QCOMPARE(f.h().text("dialogTitle"), QString("RESET PASSWORD"));
        QVERIFY(f.h().typeText("resetEmailField", email));
        QVERIFY(f.h().click("sendCodeButton"));
        ResetPasswordDialog* dialog = login->resetDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(!dialog->resetLoading());
        f.h().settle(50);

        QCOMPARE(dialog->step(), step);
        QCOMPARE(f.h().text("resetError"), error);
        // The error item exists only when there is an error to show.
        QCOMPARE(f.h().item("resetError") != nullptr, !error.isEmpty());
        // Counts a request only when the trimmed address is not empty, matching the blank-address
        // row.
        QCOMPARE(f.requestsTo("/api/forgot_password.php"), email.trimmed().isEmpty() ? 0 : 1);
        if (step == 1) {
            QCOMPARE(f.h().text("dialogTitle"), QString("ENTER CODE"));
            QCOMPARE(f.h().text("codeSentTo"), QString("Code sent to pilot@example.com"));
            QCOMPARE(f.lastBody("/api/forgot_password.php"), QByteArray(R"({"email":"pilot@example.com"})"));
        }
    }

    void resetChecksInOrder_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error"); // empty: sent
        // The code is checked first: a five-character code reports the code error even though both
        // passwords are also wrong.
        QTest::newRow("short code, wrong password too") << "12345"
                                                        << "abc"
                                                        << "xyz"
                                                        << "ENTER THE 6-DIGIT CODE";
        // Five characters is one short of the six-character minimum.
        QTest::newRow("five-character password") << "123456"
                                                 << "abcde"
                                                 << "abcde"
                                                 << "PASSWORD MUST BE AT LEAST 6 CHARACTERS";
        QTest::newRow("confirmation differs") << "123456"
                                              << "abcdef"
                                              << "abcdeg"
                                              << "PASSWORDS DO NOT MATCH";
        // Six letters pass as a code, so the code check counts characters only; this row is the
        // one that sends.
        QTest::newRow("six letters as code, six-character password") << "abcdef"
                                                                     << "abcdef"
                                                                     << "abcdef"
                                                                     << "";
    }
    void resetChecksInOrder() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/forgot_password.php",
                                  Reply::json(200, R"({"success":true})"));
        f.account.server.setReply("POST", "/api/reset_password.php", Reply::json(200, R"({"success":true})"));
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        login->openForgotPassword();
        f.h().settle(50);
        ResetPasswordDialog* dialog = login->resetDialog();
        dialog->setEmailInput("pilot@example.com");
        dialog->sendCode();
        QTRY_COMPARE(dialog->step(), 1);
        f.h().settle(50);
        QVERIFY(f.h().typeText("resetCodeField", code));
        QVERIFY(f.h().typeText("newPasswordField", password));
        QVERIFY(f.h().typeText("confirmPasswordField", confirmation));
        // The new-password field is hidden like the login password.
        QCOMPARE(f.h().item("newPasswordField")->property("echoMode").toInt(), passwordEchoMode);
        QVERIFY(f.h().click("resetButton"));
        f.h().settle(200);

        if (!error.isEmpty()) {
            QCOMPARE(f.h().text("resetError"), error);
            QCOMPARE(f.requestsTo("/api/reset_password.php"), 0);
            QVERIFY(login->resetDialog());
            return;
        }
        QCOMPARE(f.lastBody("/api/reset_password.php"),
                 QByteArray(R"({"email":"pilot@example.com","code":"abcdef","new_password":"abcdef"})"));
        // A successful reset closes the dialog, removes its item and reports in green on the
        // message bar.
        QVERIFY(!login->resetDialog());
        QVERIFY(!f.h().item("resetDialog"));
        QCOMPARE(f.h().text("messageBarText"), QString("PASSWORD RESET SUCCESSFUL"));
        QCOMPARE(paletteColor(login->messages()->background(), false), green);
        // Nothing is filled in for the next sign-in.
        QCOMPARE(login->email(), QString());
        QCOMPARE(login->password(), QString());
    }

    void failedResetStaysOpenWithTheMessage() {
        AccountScreenFixture f;
        f.account.server.setReply("POST", "/api/forgot_password.php",
                                  Reply::json(200, R"({"success":true})"));
        Reply refused = Reply::json(400, R"({"success":false,"error":"Invalid or expired code"})");
        // The delay keeps the reset request running so the disabled buttons can be checked.
        refused.delayMs = 300;
        f.account.server.setReply("POST", "/api/reset_password.php", refused);
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        login->openForgotPassword();
        ResetPasswordDialog* dialog = login->resetDialog();
        dialog->setEmailInput("pilot@example.com");
        dialog->sendCode();
        QTRY_COMPARE(dialog->step(), 1);
        dialog->setCodeInput("1234567");
        // The code input keeps at most six characters: `1234567` becomes `123456`.
        QCOMPARE(dialog->codeInput(), QString("123456"));
        dialog->setNewPasswordInput("secret1");
        dialog->setConfirmPasswordInput("secret1");
        dialog->reset();
        f.h().settle(50);
        // While the request runs both actions are disabled.
        QVERIFY(dialog->resetLoading());
        QVERIFY(!f.h().item("resetCancelButton")->isEnabled());
        QVERIFY(!f.h().item("resetButton")->isEnabled());
        // The click result is not checked; the dialog still being the same object shows the
        // disabled Cancel did nothing.
        f.h().click("resetCancelButton");
        QCOMPARE(login->resetDialog(), dialog);
        QTRY_VERIFY(!dialog->resetLoading());
        // The server's message is shown in upper case and the dialog stays on the code step.
        QCOMPARE(dialog->resetError(), QString("INVALID OR EXPIRED CODE"));
        QCOMPARE(dialog->step(), 1);
    }

    void cancelDiscardsTheDialogAndATapBesideItDoesNothing() {
        AccountScreenFixture f;
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        QVERIFY(f.h().click("forgotPasswordLink"));
        QVERIFY(f.h().typeText("resetEmailField", "pilot@example.com"));
        // A tap near the window's corner, away from the dialog, leaves it open.
        f.h().clickAt(QPointF(4, 4));
        QVERIFY(login->resetDialog());
        QVERIFY(f.h().click("resetCancelButton"));
        f.h().settle(50);
        QVERIFY(!login->resetDialog());
        QVERIFY(!f.h().item("resetDialog"));
        QVERIFY(f.h().click("forgotPasswordLink"));
        // Reopening after Cancel starts on step 0 with an empty email, so nothing typed before is
        // kept.
        QCOMPARE(login->resetDialog()->emailInput(), QString());
        QCOMPARE(login->resetDialog()->step(), 0);
    }
};

// Creates the application object the screens need and runs every private slot in order.
QTEST_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"
