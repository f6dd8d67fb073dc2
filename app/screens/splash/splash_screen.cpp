/*
 * Runs the start-up sequence behind the splash page. onShown starts startLoading once; after a
 * short pause it awaits runSteps, which goes through configuration, the update check and the
 * account restore. Along the way it moves the status text and the progress from 0.2 to 1.0, with
 * scaled pauses in between, and then routes on. Every step checks a guard after each await and
 * ends once the guard reports the screen gone. A failure shows an error, waits, and still routes
 * on.
 */
#include "screens/splash/splash_screen.h"

#include "core/app_error.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/detached_task.h"
#include "data/services/download_manager.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/account/routes.h"
#include "shell/app_state.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

using namespace std::chrono_literals;

namespace {

// Every splash trace gets the same prefix, so its lines can be found together in the debug log.
void trace(const QString& text) {
    DebugLog::write(">>> SPLASH: " + text);
}

QString yesNo(bool value) {
    return value ? "YES" : "NO";
}
QString trueFalse(bool value) {
    return value ? "true" : "false";
}

// Demangles the runtime type name of the exception. If demangling fails, status is non-zero and
// the mangled name is used; the returned buffer is released with std::free, which also accepts
// null.
QString typeNameOf(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : mangled);
    std::free(readable);
    return name;
}

} // namespace

namespace {

// Normal runs set only the download manager hook; pauseScale 1.0 and runSequence on come from the
// defaults in Options.
SplashScreen::Options normalRun(DownloadManager& downloads) {
    SplashScreen::Options options;
    options.initDownloadManager = [&downloads] { return downloads.init(); };
    return options;
}

} // namespace

SplashScreen::SplashScreen(AppState& state, QObject* parent)
    : SplashScreen(state, *state.services().updates, normalRun(*state.services().downloads), parent) {}

SplashScreen::SplashScreen(AppState& state, UpdateService& updates, Options options, QObject* parent)
    : ScreenController(parent), m_state(state), m_updates(updates), m_options(std::move(options)),
      m_updateDialog(updates, *state.services().urls, this) {}

QString SplashScreen::percentText() const {
    // The value is truncated, so 0.999 gives "99%" and only 1.0 gives "100%".
    return QString::number(int(m_progress * 100)) + "%";
}

QString SplashScreen::versionLabel() const {
    return "V" + AppConstants::version;
}

void SplashScreen::onShown() {
    // m_started limits the sequence to the first showing, and with runSequence off it never
    // starts.
    if (m_options.runSequence && !m_started) {
        m_started = true;
        detach(startLoading(), "Starting up");
    }
}

// A dialog still open would keep the sequence waiting for it.
void SplashScreen::onHidden() {
    m_updateDialog.close();
}

void SplashScreen::updateStatus(const QString& text, double value) {
    // A status update that arrives while the screen is hidden is dropped.
    if (!isShown())
        return;
    m_statusText = text;
    m_progress = value;
    Q_EMIT statusChanged();
}

// Sets the error flag and message and leaves the progress where the failing step stopped.
void SplashScreen::showError() {
    m_hasError = true;
    m_statusText = QStringLiteral("ERROR: INITIALIZATION FAILED");
    Q_EMIT statusChanged();
}

QCoro::Task<> SplashScreen::pause(std::chrono::milliseconds duration) {
    // For example, 500 ms with pauseScale 0.1 waits 50 ms, and a scale of 0 does not wait at all;
    // fractions of a millisecond are cut off.
    const auto scaled = std::chrono::milliseconds(qint64(double(duration.count()) * m_options.pauseScale));
    co_await QCoro::sleepFor(scaled);
}

QCoro::Task<> SplashScreen::startLoading() {
    const ShownGuard guard = this->guard();
    co_await pause(500ms);
    if (!guard.alive())
        co_return;
    bool failed = false;
    // Only std::exception failures are caught here and turned into the error display.
    try {
        co_await runSteps();
    } catch (const std::exception&) {
        failed = true;
    }
    // On success runSteps has already routed, so only a failure continues past this point.
    if (!failed || !guard.alive())
        co_return;
    // Never a dead end: after a pause the routing happens all the same.
    showError();
    // Keeps the error on show for two seconds, scaled, before routing.
    co_await pause(2000ms);
    if (guard.alive())
        navigateToHome();
}

QCoro::Task<> SplashScreen::runSteps() {
    const ShownGuard guard = this->guard();
    updateStatus("INITIALIZING SYSTEM", 0.2);
    co_await pause(400ms);
    if (!guard.alive())
        co_return;
    updateStatus("LOADING CONFIGURATION", 0.4);
    // With no hook set, this step is only the pause that follows.
    if (m_options.initDownloadManager) {
        // The hook is copied into the coroutine frame, and the copy is what gets awaited.
        std::function<QCoro::Task<>()> initDownloadManager = m_options.initDownloadManager;
        co_await initDownloadManager();
        if (!guard.alive())
            co_return;
    }
    co_await pause(300ms);
    if (!guard.alive())
        co_return;
    updateStatus("CHECKING FOR UPDATES", 0.6);
    // checkForUpdates catches its own std::exception failures, so a failed check does not end the
    // sequence; it may wait here until the dialog closes.
    co_await checkForUpdates();
    if (!guard.alive())
        co_return;
    co_await pause(300ms);
    if (!guard.alive())
        co_return;
    updateStatus("CHECKING AUTHENTICATION", 0.8);
    // A hidden screen skips the account restore entirely.
    if (!isShown())
        co_return;
    co_await m_state.auth().init();
    if (!guard.alive())
        co_return;
    co_await pause(300ms);
    if (!guard.alive())
        co_return;
    updateStatus("SYSTEM READY", 1.0);
    co_await pause(500ms);
    if (guard.alive())
        navigateToHome();
}

QCoro::Task<> SplashScreen::checkForUpdates() {
    const ShownGuard guard = this->guard();
    UpdateService& updates = m_updates;
    try {
        trace("Starting update check...");
        const std::optional<UpdateInfo> info = co_await updates.checkForUpdate();
        trace("Update info received: " + yesNo(info.has_value()));
        if (!info) {
            trace("No update available");
            co_return;
        }
        trace("Update found - Version: " + info->version + ", Critical: " + trueFalse(info->isCritical));
        // Whether this version was skipped is fetched only once an update exists.
        const bool skipped = co_await updates.hasSkippedVersion(info->version);
        trace("hasSkipped=" + trueFalse(skipped));
        // UpdateDialog::isDue decides from the update info and the skipped flag; when it says no,
        // the check ends quietly.
        if (!UpdateDialog::isDue(*info, skipped)) {
            trace("Update was skipped by user");
            co_return;
        }
        trace("Showing update dialog NOW on splash screen!");
        // The dialog is shown only while the screen is on show, and the wait ends on the dialog's
        // closed signal.
        if (guard.shown()) {
            m_updateDialog.show(*info);
            co_await qCoro(&m_updateDialog, &UpdateDialog::closed);
        }
    } catch (const std::exception& error) {
        trace("Update check failed: " + errorText(error));
        // C++ exceptions carry no stack; the error's type is what there is.
        trace("Stack trace: not recorded (" + typeNameOf(error) + ")");
    }
}

void SplashScreen::navigateToHome() {
    // Routing happens only while the screen is shown, so a late call from a finished sequence does
    // nothing.
    if (!isShown())
        return;
    AuthProvider& auth = m_state.auth();
    trace("Navigating... isLoggedIn=" + trueFalse(auth.isLoggedIn()));
    // routeAfterSignIn picks the target from the shared state, and the whole screen stack is
    // replaced with a fade.
    m_state.navigator().replaceAll(routeAfterSignIn(m_state), AppConstants::menuFadeMs);
}
