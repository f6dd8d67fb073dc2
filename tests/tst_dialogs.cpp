/*
 * Tests how the app's dialogs, sheets and menus take the keyboard and give their answers, on real
 * screens backed by a local account server, local checklist files and a local update check.
 * DialogFixture signs in as an administrator and opens each screen an overlay can appear on.
 * overlayCases() describes each overlay by four callbacks: how to open it, how to see it is open,
 * what its cancelling answer must leave unchanged, and what the following Esc does to the screen
 * beneath. The first test runs every case through the same two Esc presses. The rest check the
 * confirm dialog's view and answers, Tab staying inside a dialog, focus returning to where it was,
 * and questions answered no without being shown.
 */
#include "account_screen_fixture.h"
#include "checklist_work.h"
#include "data/services/download_manager.h"
#include "data/services/update_service.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "providers/checklist_provider.h"
#include "screens/account/login_screen.h"
#include "screens/admin/admin_screen.h"
#include "screens/common/placeholder_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/splash/splash_screen.h"
#include "screens/units/unit_converter_screen.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <string_view>

using Reply = TestHttpServer::Reply;

namespace {

// Profile reply that makes the restored session an administrator, so the admin screen and its user
// actions can be reached.
const QByteArray adminProfile =
    R"({"success":true,"user":{"id":1,"username":"Maverick","email":"maverick@example.com","is_admin":true,)"
    R"("email_verified":true}})";

// Two users, so the users tab has rows to open actions on.
const QByteArray adminUsers = R"({"success":true,"stats":{"total_users":2},"users":[
    {"id":1,"username":"Maverick","email":"maverick@example.com","is_admin":true},
    {"id":2,"username":"Goose","email":"goose@example.com","is_admin":false}]})";

// Yields an invalid QColor for a missing item, so the comparison fails instead of dereferencing
// null.
QColor colorOf(const QQuickItem* item) {
    return item ? item->property("color").value<QColor>() : QColor();
}

// Every screen a dialog of the app opens over, signed in as an administrator,
// with the account server, the checklist files and the update check local.
struct DialogFixture : AccountScreenFixture {
    // One preferences store shared by the download manager and the update service, so a skipped
    // version can be read back through hasSkippedVersion.
    MemoryPreferencesStore servicePreferences;
    DownloadManager downloads{account.http, servicePreferences, h().clock(),
                              OfflineChecklists::unreachableServerUrl};
    UpdateService updates{account.http, servicePreferences, OfflineChecklists::unreachableServerUrl};
    // Checklist work on the sample A320 file, used by the cases that open a checklist or the home
    // screen.
    ChecklistWork work{h(), sampleA320File()};

    // The replies are set before the session is restored, so auth init, run last, finds them in
    // place.
    DialogFixture() {
        account.server.setReply("GET", "/api/profile.php", Reply::json(200, adminProfile));
        account.server.setReply("GET", "/api/admin_users.php", Reply::json(200, adminUsers));
        // The delete and reset replies succeed; the cases count these requests to show a cancel
        // sent none.
        account.server.setReply("DELETE", "/api/admin_users.php", Reply::json(200, R"({"success":true})"));
        account.server.setReply("POST", "/api/forgot_password.php", Reply::json(200, R"({"success":true})"));
        account.restoreSession();
        runTask(h().state().auth().init());
    }

    Navigator& navigator() { return h().state().navigator(); }
    ConfirmDialog* confirmDialog() { return navigator().confirmDialog(); }
    // Esc to the window, then 400 ms of event processing, so the close and any screen change are
    // done before the next check.
    void escape() {
        QTest::keyClick(h().window(), Qt::Key_Escape);
        h().settle(400);
    }

    // A half-done checklist with the warning on, as the detail screen shows it.
    ChecklistDetailScreen* openHalfDoneChecklist() {
        // toggleSkipWarning flips the setting, so it is called only when skipWarning is false,
        // leaving it true either way.
        if (!h().settings().skipWarning())
            h().settings().toggleSkipWarning();
        ChecklistDetailScreen* detail = work.openDetail("before_start");
        // Ticks the first item, making the list half done; the exit warning case expects exactly
        // one checked item afterwards.
        runTask(work.offline.provider.toggleChecklistItem("before_start_0"));
        h().settle(50);
        return detail;
    }
    SettingsScreen* openSettings() {
        auto* settings = new SettingsScreen(h().state(), downloads, updates);
        h().show(new MainMenuScreen(h().state()), settings);
        return settings;
    }
    AdminScreen* openAdminUsers() {
        auto* admin = new AdminScreen(h().state());
        h().show(new MainMenuScreen(h().state()), admin);
        // Waits at most 40 × 25 ms = 1 s for the user list before switching to tab 1.
        for (int i = 0; i < 40 && admin->isLoading(); ++i)
            h().settle(25);
        admin->selectTab(1);
        h().settle(50);
        return admin;
    }
    // Counts requests the local server received with this method and path.
    int requests(const QByteArray& method, const QString& path) const {
        int count = 0;
        for (const auto& request : account.server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    // An offer of version 1.6.0, build 12; critical marks whether it is a critical update.
    static UpdateInfo update(bool critical) {
        UpdateInfo info;
        info.version = "1.6.0";
        info.buildNumber = 12;
        info.isCritical = critical;
        return info;
    }
};

// One dialog, sheet or menu: how it is opened, how to tell it is open, what
// its cancelling answer must have left as it was, and what a second Esc does
// to the screen under it.
struct OverlayCase {
    std::function<void(DialogFixture&)> open;
    std::function<bool(DialogFixture&)> isOpen;
    // Checked after the first Esc: true when the cancel left the data, the server and the screen
    // as they were.
    std::function<bool(DialogFixture&)> nothingDone;
    // Checked after the second Esc; the screen's own back action.
    std::function<bool(DialogFixture&)> afterBack;
};

// True when the navigator has a top screen whose class is className or derives from it.
bool topIs(DialogFixture& f, const char* className) {
    return f.navigator().top() && f.navigator().top()->inherits(className);
}

// Built once and keyed by row name; the data function takes its rows from the keys and the test
// looks a case up by that same name.
const QMap<QString, OverlayCase>& overlayCases() {
    static const QMap<QString, OverlayCase> cases{
        {"exit warning",
         {[](DialogFixture& f) { f.openHalfDoneChecklist()->back(); },
          [](DialogFixture& f) { return f.confirmDialog()->isOpen(); },
          [](DialogFixture& f) {
              // Cancelling the warning keeps the one ticked item and stays on the checklist.
              return f.work.offline.provider.activeCheckedItems() == 1 && topIs(f, "ChecklistDetailScreen");
          },
          // Still half done: back asks again.
          [](DialogFixture& f) { return f.confirmDialog()->isOpen() && topIs(f, "ChecklistDetailScreen"); }}},
        {"item note",
         {[](DialogFixture& f) {
              f.openHalfDoneChecklist();
              // A long press on the third item opens its note dialog; text is typed so a cancel
              // that saved it would show.
              f.h().longPress("item_before_start_2");
              f.h().typeText("noteField", "FL350");
          },
          [](DialogFixture& f) { return f.h().item("noteDialog") != nullptr; },
          [](DialogFixture& f) {
              const ChecklistPtr& checklist = f.work.offline.provider.activeChecklist();
              // Cancelling the note leaves item 2 without a note and raises no exit warning.
              return !f.confirmDialog()->isOpen() && checklist && !checklist->items[2].note.has_value();
          },
          [](DialogFixture& f) { return f.confirmDialog()->isOpen() && topIs(f, "ChecklistDetailScreen"); }}},
        {"offline delete",
         {[](DialogFixture& f) {
              // Stores an offline copy so the home screen shows a card with a delete button for
              // it.
              f.work.offline.save("b738", "Boeing 737-800", 2);
              f.h().show(new MainMenuScreen(f.h().state()),
                         new HomeScreen(f.h().state(), f.work.offline.downloads, f.work.offline.provider));
              f.h().click("deleteOffline_b738");
          },
          [](DialogFixture& f) { return f.h().text("confirmTitle") == "DELETE OFFLINE DATA"; },
          [](DialogFixture& f) {
              // Cancelling keeps the stored copy and its card.
              return f.work.offline.storedOrder().contains("b738") && f.h().item("offlineCard_b738");
          },
          [](DialogFixture& f) { return topIs(f, "MainMenuScreen"); }}},
        {"sign out",
         {[](DialogFixture& f) { f.openSettings()->logout(); },
          [](DialogFixture& f) { return f.h().text("confirmTitle") == "LOGOUT?"; },
          [](DialogFixture& f) {
              // Cancelling sign-out keeps the session, the stored token and the settings screen.
              return f.h().state().auth().isLoggedIn() && f.account.storedToken().has_value() &&
                     topIs(f, "SettingsScreen");
          },
          [](DialogFixture& f) { return topIs(f, "MainMenuScreen"); }}},
        {"update on settings",
         {[](DialogFixture& f) { f.openSettings()->updateDialog()->show(DialogFixture::update(false)); },
          [](DialogFixture& f) { return f.h().item("updateDialog") != nullptr; },
          [](DialogFixture& f) {
              // Esc on the update dialog must not count as skipping that version.
              return !runTask(f.updates.hasSkippedVersion("1.6.0")) && topIs(f, "SettingsScreen");
          },
          [](DialogFixture& f) { return topIs(f, "MainMenuScreen"); }}},
        {"critical update on the start screen",
         {[](DialogFixture& f) {
              SplashScreen::Options options;
              // Without its sequence the start screen stays as it is while the dialog is tested.
              options.runSequence = false;
              auto* splash = new SplashScreen(f.h().state(), f.updates, options);
              f.h().show(splash);
              splash->updateDialog()->show(DialogFixture::update(true));
          },
          [](DialogFixture& f) { return f.h().item("updateDialog") != nullptr; },
          [](DialogFixture& f) { return topIs(f, "SplashScreen") && f.navigator().depth() == 1; },
          // The first screen has nothing to go back to.
          [](DialogFixture& f) { return topIs(f, "SplashScreen") && f.navigator().depth() == 1; }}},
        {"password reset",
         {[](DialogFixture& f) {
              auto* login = new LoginScreen(f.h().state());
              f.h().show(login);
              login->openForgotPassword();
              f.h().settle(100);
              // An address is typed so a cancel that sent it would show up as a request.
              f.h().typeText("resetEmailField", "pilot@example.com");
          },
          [](DialogFixture& f) { return f.h().item("resetDialog") != nullptr; },
          [](DialogFixture& f) {
              const auto* login = qobject_cast<LoginScreen*>(f.navigator().top());
              // The dialog is gone and no reset request reached the server.
              return login && !login->resetDialog() && f.requests("POST", "/api/forgot_password.php") == 0;
          },
          [](DialogFixture& f) { return topIs(f, "LoginScreen") && f.navigator().depth() == 1; }}},
        {"user action sheet",
         {[](DialogFixture& f) { f.openAdminUsers()->openUserActions(1); },
          [](DialogFixture& f) { return f.h().item("actionSheet") != nullptr; },
          [](DialogFixture& f) {
              // Opening and closing the action sheet sends neither a POST nor a DELETE.
              return topIs(f, "AdminScreen") && f.requests("POST", "/api/admin_users.php") == 0 &&
                     f.requests("DELETE", "/api/admin_users.php") == 0;
          },
          [](DialogFixture& f) { return topIs(f, "MainMenuScreen"); }}},
        {"user deletion",
         {[](DialogFixture& f) {
              AdminScreen* admin = f.openAdminUsers();
              admin->openUserActions(1);
              // Choosing delete from the sheet raises the confirm question over the admin screen.
              admin->runSheetAction("delete");
          },
          [](DialogFixture& f) { return f.h().text("confirmTitle") == "DELETE USER?"; },
          [](DialogFixture& f) {
              // Cancelling the question sends no DELETE, and the action sheet does not come back.
              return topIs(f, "AdminScreen") && f.requests("DELETE", "/api/admin_users.php") == 0 &&
                     !f.h().item("actionSheet");
          },
          [](DialogFixture& f) { return topIs(f, "MainMenuScreen"); }}},
        {"quick switcher list",
         {[](DialogFixture& f) {
              f.h().show(new MainMenuScreen(f.h().state()), new UnitConverterScreen(f.h().state()));
              f.h().click("quickSwitcherButton");
          },
          [](DialogFixture& f) { return f.h().item("switcherMainMenu") != nullptr; },
          [](DialogFixture& f) { return topIs(f, "UnitConverterScreen") && f.navigator().depth() == 2; },
          [](DialogFixture& f) { return topIs(f, "MainMenuScreen"); }}},
    };
    return cases;
}

// A screen that asks one question and keeps the answer.
QCoro::Task<> askAndRecord(ScreenController* screen, ConfirmRequest request, std::optional<bool>* answer) {
    // Suspends until the dialog answers; later tests show confirm gives false at once when the
    // screen cannot ask.
    const bool yes = co_await screen->confirm(request);
    *answer = yes;
}

// A question with its own colour roles for the title and both buttons, so the view test can check
// that each role reaches the view.
ConfirmRequest sampleQuestion() {
    ConfirmRequest request;
    request.title = "REMOVE ROUTE?";
    request.titleRole = QStringLiteral("fixedAmber");
    request.message = "The stored route is removed.";
    request.no = {"KEEP", QStringLiteral("fixedSecondaryText")};
    request.yes = {"REMOVE", QStringLiteral("fixedRed"), true};
    return request;
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapeClosesTheTopmostOverlayWithItsCancellingAnswer_data() {
        QTest::addColumn<QString>("overlay");
        // One row per overlay case, in the QMap's key order.
        for (const QString& name : overlayCases().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void escapeClosesTheTopmostOverlayWithItsCancellingAnswer() {
        QFETCH(QString, overlay);
        const OverlayCase& probe = overlayCases()[overlay];
        DialogFixture f;
        // Opens the overlay, then waits 300 ms for it to appear.
        probe.open(f);
        f.h().settle(300);
        QVERIFY(probe.isOpen(f));
        // The screen under the overlay and the stack depth, both of which the first Esc must leave
        // unchanged.
        ScreenController* under = f.navigator().top();
        const int depth = f.navigator().depth();

        // The first Esc closes only the overlay, with its cancelling answer.
        f.escape();
        QVERIFY(!probe.isOpen(f));
        QVERIFY(probe.nothingDone(f));
        QCOMPARE(f.navigator().top(), under);
        QCOMPARE(f.navigator().depth(), depth);
        // The screen below shows again, and no confirm question has taken the overlay's place.
        QVERIFY(under->isShown());
        QVERIFY(!f.confirmDialog()->isOpen());

        // With no overlay left, the second Esc reaches the screen's own back action.
        f.escape();
        QVERIFY(probe.afterBack(f));
    }

    void theBackKeyIsEscape() {
        DialogFixture f;
        f.openSettings()->logout();
        f.h().settle(100);
        QVERIFY(f.confirmDialog()->isOpen());
        // Key_Back cancels the logout question as Esc does: the user stays signed in on settings.
        QTest::keyClick(f.h().window(), Qt::Key_Back);
        f.h().settle(100);
        QVERIFY(!f.confirmDialog()->isOpen());
        QVERIFY(topIs(f, "SettingsScreen"));
        QVERIFY(f.h().state().auth().isLoggedIn());
    }

    void escapeOverTwoOverlaysClosesTheNewestFirst() {
        DialogFixture f;
        SettingsScreen* settings = f.openSettings();
        settings->updateDialog()->show(DialogFixture::update(false));
        // The logout question opens over the update dialog, so two overlays are open at once.
        settings->logout();
        f.h().settle(100);
        QVERIFY(f.confirmDialog()->isOpen());
        QVERIFY(f.h().item("updateDialog"));

        // Esc closes the newer confirm question first, then the update dialog, and the settings
        // screen stays on top.
        f.escape();
        QVERIFY(!f.confirmDialog()->isOpen());
        QVERIFY(settings->updateDialog()->isOpen());
        f.escape();
        QVERIFY(!settings->updateDialog()->isOpen());
        QCOMPARE(f.navigator().top(), settings);
    }

    void confirmAnswersByTheRealView_data() {
        QTest::addColumn<QString>("way"); // how the pilot answers
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes button") << "confirmYes" << true;
        QTest::newRow("no button") << "confirmNo" << false;
        QTest::newRow("tap beside the panel") << "backdrop" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("the screen leaves") << "leave" << false;
        QTest::newRow("Tab, Space") << "tab space" << false;
        QTest::newRow("Tab, Tab, Enter") << "tab tab return" << true;
    }
    void confirmAnswersByTheRealView() {
        QFETCH(QString, way);
        QFETCH(bool, yes);
        DialogFixture f;
        // A placeholder screen pushed on the menu asks the question, so any answer can come only
        // from the dialog.
        auto* screen = new PlaceholderScreen(f.h().state(), f.h().state().navigator(), "ROUTES", "notes");
        f.h().show(new MainMenuScreen(f.h().state()), screen);
        std::optional<bool> answer;
        QCoro::Task<> asking = askAndRecord(screen, sampleQuestion(), &answer);
        f.h().settle(100);

        // The question as asked, in its colours, over the screen that asked.
        QVERIFY(f.h().item("confirmDialog"));
        QCOMPARE(f.h().text("confirmTitle"), QString("REMOVE ROUTE?"));
        // The title and Yes button colours come from the roles set in sampleQuestion.
        QCOMPARE(colorOf(f.h().item("confirmTitle")), QColor("#FFAA00"));
        QCOMPARE(f.h().text("confirmMessage"), QString("The stored route is removed."));
        QCOMPARE(f.h().text("confirmNo"), QString("KEEP"));
        QCOMPARE(f.h().text("confirmYes"), QString("REMOVE"));
        QCOMPARE(f.h().item("confirmYes")->property("textColor").value<QColor>(), QColor("#FF0000"));
        QCOMPARE(colorOf(f.h().item("confirmPanel")), QColor("#1A1A1A"));
        // The dialog records the screen that asked as its owner.
        QCOMPARE(f.confirmDialog()->owner(), screen);
        QVERIFY(!answer.has_value());

        if (way == "backdrop")
            f.h().clickAt(QPointF(5, 5));
        else if (way == "escape")
            f.escape();
        else if (way == "leave")
            f.navigator().pop();
        else if (way.startsWith("tab")) {
            // Tab goes round the dialog's buttons only: the screen below takes no keys.
            QQuickWindow* window = f.h().window();
            // True when keyboard focus is in the named button or one of its children.
            const auto inside = [&](const char* button) {
                QQuickItem* focused = window->activeFocusItem();
                return focused && f.h().item(QString::fromLatin1(button))->isAncestorOf(focused);
            };
            // Five Tabs alternate No, Yes, No, Yes, No: focus wraps between the two buttons and
            // never reaches the screen beneath.
            for (const char* button : {"confirmNo", "confirmYes", "confirmNo", "confirmYes", "confirmNo"}) {
                QTest::keyClick(window, Qt::Key_Tab);
                QVERIFY2(inside(button), button);
            }
            // Backtab from No goes to Yes; the Space row backs once more to No, so Space answers
            // no and Return answers yes.
            QTest::keyClick(window, Qt::Key_Backtab);
            QVERIFY(inside("confirmYes"));
            if (way == "tab space")
                QTest::keyClick(window, Qt::Key_Backtab);
            QTest::keyClick(window, way.endsWith("space") ? Qt::Key_Space : Qt::Key_Return);
        } else
            QVERIFY(f.h().click(way));
        f.h().settle(50);
        QCOMPARE(answer, std::optional<bool>(yes));
        QVERIFY(!f.confirmDialog()->isOpen());
        QVERIFY(!f.h().item("confirmDialog"));
        // Once closed, the dialog leaves no overlay registered for the screen.
        QCOMPARE(f.navigator().overlays().count(screen), 0);
        // Esc answered the question only: the screen stayed.
        QCOMPARE(f.navigator().top() == screen, way != "leave");
    }

    // Opened from the keyboard on a row, the note dialog keeps Tab among its own
    // controls and, however it closes, gives the keyboard back to that row.
    void theNoteDialogHoldsTheKeysAndReturnsToItsRow() {
        DialogFixture f;
        f.openHalfDoneChecklist();
        QQuickWindow* window = f.h().window();
        // Matches the named item or anything inside it, since focus may sit on a child of the
        // named control.
        const auto focusIn = [&](const char* name) {
            QQuickItem* focused = window->activeFocusItem();
            QQuickItem* target = f.h().item(QString::fromLatin1(name));
            return focused && target && (target == focused || target->isAncestorOf(focused));
        };
        // Tabs at most 30 times until the third item's row has focus.
        for (int tabs = 0; tabs < 30 && !focusIn("item_before_start_2"); ++tabs)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(focusIn("item_before_start_2"));

        // The Menu key on the focused row opens its note dialog, with focus in the field.
        QTest::keyClick(window, Qt::Key_Menu);
        f.h().settle(50);
        QVERIFY(focusIn("noteField"));
        for (const char key : std::string_view("FL350"))
            QTest::keyClick(window, key);
        // Tab goes field, Cancel, Save, field, Cancel: focus never leaves the dialog.
        for (const char* control : {"noteCancel", "noteSave", "noteField", "noteCancel"}) {
            QTest::keyClick(window, Qt::Key_Tab);
            QVERIFY2(focusIn(control), control);
        }
        // Backtab from Cancel goes back to the field, and the typed text is kept.
        QTest::keyClick(window, Qt::Key_Backtab);
        QVERIFY(focusIn("noteField"));
        QCOMPARE(f.h().item("noteField")->property("text").toString(), QString("FL350"));
        // Two Tabs from the field reach Save; Return saves the note on item 2.
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Return);
        f.h().settle(50);
        QVERIFY(!f.h().item("noteDialog"));
        QCOMPARE(f.work.offline.provider.activeChecklist()->items[2].note, std::optional<QString>("FL350"));
        // Focus returns to the row the dialog was opened from.
        QVERIFY(focusIn("item_before_start_2"));

        // Esc closes it the same way.
        QTest::keyClick(window, Qt::Key_Menu);
        f.h().settle(50);
        QVERIFY(focusIn("noteField"));
        f.escape();
        QVERIFY(!f.h().item("noteDialog"));
        QVERIFY(focusIn("item_before_start_2"));
    }

    void theResetDialogHoldsTheKeysAndReturnsToItsLink() {
        DialogFixture f;
        auto* login = new LoginScreen(f.h().state());
        f.h().show(login);
        QQuickWindow* window = f.h().window();
        // The focused item's name property, or empty when nothing has focus; the link is found by
        // this name.
        const auto focusedName = [&] {
            QQuickItem* focused = window->activeFocusItem();
            return focused ? focused->property("name").toString() : QString();
        };
        // Tabs at most 20 times until the link has focus.
        for (int tabs = 0; tabs < 20 && focusedName() != "Forgot password?"; ++tabs)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focusedName(), QString("Forgot password?"));

        QTest::keyClick(window, Qt::Key_Return);
        f.h().settle(100);
        QQuickItem* dialog = f.h().item("resetDialog");
        QVERIFY(dialog);
        // Eight presses, with Backtab at 0, 3 and 6 and Tab otherwise; after each, focus must
        // still be inside the reset dialog.
        for (int tabs = 0; tabs < 8; ++tabs) {
            QTest::keyClick(window, tabs % 3 ? Qt::Key_Tab : Qt::Key_Backtab);
            QVERIFY(window->activeFocusItem() && dialog->isAncestorOf(window->activeFocusItem()));
        }
        f.escape();
        QVERIFY(!login->resetDialog());
        // Esc closes the dialog, and focus goes back to the link that opened it.
        QCOMPARE(focusedName(), QString("Forgot password?"));
    }

    void aSecondQuestionOrOneFromAHiddenScreenIsAnsweredNoAtOnce() {
        DialogFixture f;
        auto* screen = new PlaceholderScreen(f.h().state(), f.h().state().navigator(), "ROUTES", "notes");
        f.h().show(new MainMenuScreen(f.h().state()), screen);
        std::optional<bool> first;
        std::optional<bool> second;
        QCoro::Task<> asking = askAndRecord(screen, sampleQuestion(), &first);
        ConfirmRequest other = sampleQuestion();
        other.title = "SECOND?";
        // While one question is open, the same screen asks again: the second is answered no at
        // once, before any event processing, and the first stays on show.
        QCoro::Task<> askingAgain = askAndRecord(screen, other, &second);
        QCOMPARE(second, std::optional<bool>(false));
        f.h().settle(100);
        QCOMPARE(f.h().text("confirmTitle"), QString("REMOVE ROUTE?"));
        // The click answers the first question yes, with no settle needed before the check.
        QVERIFY(f.h().click("confirmYes"));
        QCOMPARE(first, std::optional<bool>(true));

        // A screen that is not on the stack is never shown a question.
        PlaceholderScreen offStack(f.h().state(), f.h().state().navigator(), "ROUTES", "notes");
        std::optional<bool> unseen;
        // A screen never pushed on the navigator is answered no at once, and no dialog opens.
        QCoro::Task<> askingOffStack = askAndRecord(&offStack, sampleQuestion(), &unseen);
        QCOMPARE(unseen, std::optional<bool>(false));
        QVERIFY(!f.confirmDialog()->isOpen());
    }

    void escapeIsNoCancelWhileTheResetRequestRuns() {
        // CANCEL is disabled while the code is being sent; so is Esc, which
        // must not reach the screen either.
        DialogFixture f;
        // The reset reply is held for 1.5 s, so the request is still running when Esc is pressed.
        TestHttpServer::Reply slow = Reply::json(200, R"({"success":true})");
        slow.delayMs = 1500;
        f.account.server.setReply("POST", "/api/forgot_password.php", slow);
        auto* login = new LoginScreen(f.h().state());
        f.h().show(new MainMenuScreen(f.h().state()), login);
        login->openForgotPassword();
        ResetPasswordDialog* dialog = login->resetDialog();
        dialog->setEmailInput("pilot@example.com");
        dialog->sendCode();
        // sendCode has started the request, so the dialog reports that it is loading.
        QVERIFY(dialog->resetLoading());
        // Esc during the request neither closes the dialog nor pops the login screen.
        f.escape();
        QCOMPARE(login->resetDialog(), dialog);
        QCOMPARE(f.navigator().top(), login);
        // Once the reply arrives the dialog moves to step 1, and Esc closes it again.
        QTRY_COMPARE(dialog->step(), 1);
        f.escape();
        QVERIFY(!login->resetDialog());
        QCOMPARE(f.navigator().top(), login);
    }

    void escapeReachesTheNavigatorFromAFocusedTextField() {
        // The note field keeps the focus while the dialog is open; Esc must
        // still close the dialog and not be swallowed or reach the screen.
        DialogFixture f;
        f.openHalfDoneChecklist();
        // A long press on the second item opens its note dialog with the field focused.
        QVERIFY(f.h().longPress("item_before_start_1"));
        QQuickItem* field = f.h().item("noteField");
        QVERIFY(field && field->hasActiveFocus());
        // Esc from inside the text field closes the dialog without raising the exit warning or
        // leaving the checklist.
        f.escape();
        QVERIFY(!f.h().item("noteDialog"));
        QVERIFY(!f.confirmDialog()->isOpen());
        QVERIFY(topIs(f, "ChecklistDetailScreen"));
    }
};

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
