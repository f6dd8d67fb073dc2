/*
 * Drives the settings page. Account rows and toggle rows are rebuilt from the auth and settings
 * providers whenever those report a change. A checklist server section runs its actions as
 * detached coroutines. Each coroutine takes a ShownGuard first and, after an await, touches screen
 * state only while the screen is still shown. showStatus alone sets the server message, its colour
 * and the displayed current URL, so every outcome of save, test and reset passes through it.
 */
#include "screens/settings/settings_screen.h"

#include "core/app_error.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/detached_task.h"
#include "core/json.h"
#include "data/airports/airport_records.h"
#include "data/services/download_manager.h"
#include "data/services/update_service.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "screens/account/login_screen.h"
#include "screens/admin/admin_screen.h"
#include "shell/app_state.h"
#include "theme/palette.h"

namespace {

// Builds a label/value row whose value colour is given as the palette role's name, which is what
// the view reads.
LabelValueRow statusRow(const QString& label, const QString& value, PaletteRole role) {
    return {.label = label, .value = value, .valueRole = paletteRoleName(role)};
}

// One toggle row; its key is what toggleSetting later matches against.
SettingToggleRow toggleRow(const QString& key, const QString& label, const QString& caption, bool on) {
    return {.key = key, .label = label, .caption = caption, .on = on};
}

} // namespace

// Delegates to the full constructor with the app's shared download manager and update service.
SettingsScreen::SettingsScreen(AppState& state, QObject* parent)
    : SettingsScreen(state, *state.services().downloads, *state.services().updates, parent) {}

// Both the typed URL and the displayed current URL start from the download manager's saved
// address.
SettingsScreen::SettingsScreen(AppState& state, DownloadManager& downloads, UpdateService& updates,
                               QObject* parent)
    : ToolScreen(state, state.navigator(), QString(), parent), m_state(state), m_downloads(downloads),
      m_updates(updates), m_updateDialog(updates, *state.services().urls, this),
      m_urlInput(downloads.serverUrl()), m_currentUrl(downloads.serverUrl()) {
    // Rows are rebuilt on every provider change, so toggling a setting needs no manual refresh.
    // The two initial calls fill the rows before the view first reads them.
    connect(&state.auth(), &AuthProvider::changed, this, &SettingsScreen::syncAccount);
    connect(&state.settings(), &SettingsProvider::changed, this, &SettingsScreen::syncToggles);
    syncAccount();
    syncToggles();
}

// Leaving the screen closes any open update dialog.
void SettingsScreen::onHidden() {
    m_updateDialog.close();
}

bool SettingsScreen::isLoggedIn() const {
    return m_state.auth().isLoggedIn();
}

bool SettingsScreen::isAdmin() const {
    return m_state.auth().isAdmin();
}

// Signed in gives two rows: the name upper-cased in green, then the email. Signed out gives a
// single dim STATUS row.
void SettingsScreen::syncAccount() {
    const AuthProvider& auth = m_state.auth();
    if (auth.isLoggedIn())
        m_accountRows.setRows({statusRow("LOGGED IN AS", auth.userName().toUpper(), PaletteRole::FixedGreen),
                               statusRow("EMAIL", auth.userEmail(), PaletteRole::FixedSecondaryText)});
    else
        m_accountRows.setRows({statusRow("STATUS", "NOT LOGGED IN", PaletteRole::FixedDimText)});
    Q_EMIT accountChanged();
}

// Unchanged text emits nothing.
void SettingsScreen::setUrlInput(const QString& text) {
    if (text == m_urlInput)
        return;
    m_urlInput = text;
    Q_EMIT urlInputChanged();
}

QString SettingsScreen::testButtonText() const {
    return m_testing ? QStringLiteral("TESTING...") : QStringLiteral("TEST");
}

QString SettingsScreen::statusRole() const {
    return paletteRoleName(m_statusSuccess ? PaletteRole::FixedGreen : PaletteRole::FixedAmber);
}

// Builds a sample server index, holding server_name, version and a one-entry checklists array, and
// prints it with two-space indentation for display.
QString SettingsScreen::serverFormatExample() const {
    Json entry = Json::object();
    entry["id"] = "a320";
    entry["aircraft"] = "Airbus A320";
    entry["url"] = "/a320.json";
    Json index = Json::object();
    index["server_name"] = "My Server";
    index["version"] = "1.0";
    index["checklists"] = Json::array({entry});
    return QString::fromStdString(index.dump(2));
}

// Checklist toggles and app toggles are separate lists, and the app toggles carry no caption.
void SettingsScreen::syncToggles() {
    const SettingsProvider& settings = m_state.settings();
    m_checklistToggles.setRows(
        {toggleRow(SettingsProvider::challengeResponseKey, "CHALLENGE-RESPONSE MODE",
                   "Tap once to challenge, tap again to confirm", settings.challengeResponseMode()),
         toggleRow(SettingsProvider::skipWarningKey, "SKIP WARNING", "Warn when leaving with unchecked items",
                   settings.skipWarning()),
         toggleRow(SettingsProvider::nightModeKey, "NIGHT MODE", "Red-tinted display for night flights",
                   settings.nightMode())});
    m_appToggles.setRows(
        {toggleRow(SettingsProvider::hapticKey, "HAPTIC FEEDBACK", {}, settings.hapticEnabled()),
         toggleRow(SettingsProvider::soundKey, "SOUND EFFECTS", {}, settings.soundEnabled())});
}

// Only flips the setting; the provider's changed signal then rebuilds the rows through
// syncToggles. An unknown key does nothing.
void SettingsScreen::toggleSetting(const QString& key) {
    SettingsProvider& settings = m_state.settings();
    if (key == SettingsProvider::challengeResponseKey)
        settings.toggleChallengeResponseMode();
    else if (key == SettingsProvider::skipWarningKey)
        settings.toggleSkipWarning();
    else if (key == SettingsProvider::nightModeKey)
        settings.toggleNightMode();
    else if (key == SettingsProvider::hapticKey)
        settings.toggleHaptic();
    else if (key == SettingsProvider::soundKey)
        settings.toggleSound();
}

// Replaces the whole navigation stack, so there is no going back to settings from the login page.
void SettingsScreen::openLogin() {
    m_state.navigator().replaceAll(new LoginScreen(m_state), AppConstants::menuFadeMs);
}

// Re-checks admin rights, so a call made while not an admin pushes nothing.
void SettingsScreen::openAdminPanel() {
    if (!isAdmin())
        return;
    m_state.navigator().push(new AdminScreen(m_state), AppConstants::menuFadeMs);
}

// Each server action starts its coroutine detached, with a label describing the task.
void SettingsScreen::saveServerUrl() {
    detach(saveUrl(), "Saving the checklist server address");
}

void SettingsScreen::testConnection() {
    detach(runConnectionTest(), "Testing the checklist server");
}

void SettingsScreen::resetToDefault() {
    detach(resetServer(), "Resetting the checklist server");
}

void SettingsScreen::logout() {
    detach(confirmAndLogout(), "Signing out");
}

void SettingsScreen::checkForUpdates() {
    detach(showUpdateDialogIfAvailable(*this, m_updateDialog, m_updates), "Checking for updates");
}

// Also rereads the server URL, so the current address shown follows whatever the last operation
// saved or reset.
void SettingsScreen::showStatus(const QString& message, bool success) {
    m_statusMessage = message;
    m_statusSuccess = success;
    m_currentUrl = m_downloads.serverUrl();
    Q_EMIT serverChanged();
}

void SettingsScreen::showServerError(const std::exception& error) {
    showStatus("ERROR: " + errorText(error).toUpper(), false);
}

// downloads is bound before the await so the call does not reach through this. Afterwards the
// screen is updated only if it is still shown, on success and failure alike.
QCoro::Task<> SettingsScreen::saveUrl() {
    const ShownGuard guard = this->guard();
    DownloadManager& downloads = m_downloads;
    try {
        co_await downloads.setServerUrl(m_urlInput);
        if (guard.shown())
            showStatus("URL SAVED", true);
    } catch (const std::exception& error) {
        if (guard.shown())
            showServerError(error);
    }
}

QCoro::Task<> SettingsScreen::runConnectionTest() {
    // While a test is running, further taps do nothing.
    if (m_testing)
        co_return;
    if (m_urlInput.isEmpty()) {
        showStatus("ENTER URL FIRST", false);
        co_return;
    }
    const ShownGuard guard = this->guard();
    DownloadManager& downloads = m_downloads;
    // The status keeps the previous success colour while the test runs.
    m_testing = true;
    showStatus("TESTING CONNECTION...", m_statusSuccess);
    try {
        // The typed URL is saved first, so the test checks and keeps exactly that address. A
        // failure in either step lands in the catch.
        co_await downloads.setServerUrl(m_urlInput);
        const ServerChecklistIndex index = co_await downloads.fetchAvailableChecklists();
        if (!guard.shown())
            co_return;
        m_testing = false;
        // For example, an index with 12 entries shows "CONNECTED: 12 CHECKLISTS FOUND".
        showStatus("CONNECTED: " + QString::number(index.checklists.size()) + " CHECKLISTS FOUND", true);
    } catch (const std::exception& error) {
        if (!guard.shown())
            co_return;
        m_testing = false;
        showServerError(error);
    }
}

// On success the input field is reset to the default address, as well as the stored one.
QCoro::Task<> SettingsScreen::resetServer() {
    const ShownGuard guard = this->guard();
    DownloadManager& downloads = m_downloads;
    try {
        co_await downloads.resetToDefaultServer();
        if (!guard.shown())
            co_return;
        setUrlInput(downloads.defaultServerUrl());
        showStatus("RESET TO DEFAULT SERVER", true);
    } catch (const std::exception& error) {
        if (guard.shown())
            showServerError(error);
    }
}

// Asks first. A cancel, or the screen leaving while the dialog is open, ends without signing out.
QCoro::Task<> SettingsScreen::confirmAndLogout() {
    const ShownGuard guard = this->guard();
    AppState& state = m_state;
    ConfirmRequest request;
    request.title = QStringLiteral("LOGOUT?");
    request.titleRole = QStringLiteral("fixedAmber");
    request.message = QStringLiteral("You will need to log in again to access your account.");
    request.no = {QStringLiteral("CANCEL"), QStringLiteral("fixedSecondaryText")};
    request.yes = {QStringLiteral("LOGOUT"), QStringLiteral("fixedAmber"), true};
    const bool confirmed = co_await confirm(request);
    if (!confirmed || !guard.shown())
        co_return;
    try {
        co_await state.auth().logout();
    } catch (const std::exception& error) {
        // The session could not be removed: the pilot is still signed in.
        DebugLog::write("Logout failed: " + errorText(error));
        if (guard.shown())
            m_messages.showFailure(withoutExceptionPrefix(errorText(error)));
        co_return;
    }
    // Only a completed logout replaces the stack with the login screen.
    if (guard.shown())
        state.navigator().replaceAll(new LoginScreen(state), AppConstants::menuFadeMs);
}

// The app name and version, followed by the airport data attribution lines.
QStringList SettingsScreen::aboutLines() const {
    return QStringList{QStringLiteral("Avilune V") + AppConstants::version} + AirportDataAttribution::aboutLines();
}
