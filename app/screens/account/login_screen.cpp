/*
 * Backs the sign-in page: it holds the typed email and password and mirrors the auth provider's
 * loading and error state. On a successful login it replaces the whole navigation stack with the
 * screen routeAfterSignIn picks. It also owns at most one ResetPasswordDialog at a time. The
 * dialog is registered as an overlay whose dismiss callback calls the dialog's cancel, and it is
 * dropped once it is cancelled, once it succeeds or when the screen hides.
 */
#include "screens/account/login_screen.h"

#include "core/constants.h"
#include "core/detached_task.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/account/register_screen.h"
#include "screens/account/routes.h"
#include "shell/app_state.h"

#include <QPointer>

LoginScreen::LoginScreen(AppState& state, QObject* parent)
    : ScreenController(parent), m_auth(*state.services().auth), m_state(state) {
    // Every change of the auth provider is re-announced as this screen's changed, so isLoading and
    // errorText refresh in the view.
    connect(&state.auth(), &AuthProvider::changed, this, &LoginScreen::changed);
}

void LoginScreen::setEmail(const QString& text) {
    m_email = text;
    Q_EMIT changed();
}

void LoginScreen::setPassword(const QString& text) {
    m_password = text;
    Q_EMIT changed();
}

bool LoginScreen::isLoading() const {
    return m_state.auth().isLoading();
}

QString LoginScreen::errorText() const {
    return m_state.auth().errorMessage().toUpper();
}

void LoginScreen::togglePasswordVisibility() {
    m_obscurePassword = !m_obscurePassword;
    Q_EMIT changed();
}

void LoginScreen::onHidden() {
    // Nothing typed as a password outlives the screen.
    m_password.clear();
    closeResetDialog();
}

QCoro::Task<> LoginScreen::signIn() {
    const QString email = m_email.trimmed();
    // Only the email is trimmed, so an email of spaces counts as empty; the password is sent
    // exactly as typed.
    if (email.isEmpty() || m_password.isEmpty()) {
        showMissingFields();
        co_return;
    }
    const ShownGuard guard = this->guard();
    AppState& state = m_state;
    const bool signedIn = co_await state.auth().login(email, m_password);
    // A screen that is no longer shown does not navigate, even after a successful login.
    if (!signedIn || !guard.shown())
        co_return;
    state.navigator().replaceAll(routeAfterSignIn(state, email), AppConstants::menuFadeMs);
}

void LoginScreen::showMissingFields() {
    m_messages.showNotice("EMAIL AND PASSWORD REQUIRED");
}

void LoginScreen::pushRegistration() {
    m_state.navigator().push(new RegisterScreen(m_state), AppConstants::menuFadeMs);
}

void LoginScreen::openResetDialog() {
    // Closing first keeps a single dialog, and reopening gives a fresh one with empty fields.
    closeResetDialog();
    m_resetDialog = new ResetPasswordDialog(m_auth, this);
    // Esc is its CANCEL, which does nothing while a request runs.
    overlayOpened(m_resetDialog, [dialog = QPointer<ResetPasswordDialog>(m_resetDialog)] {
        if (dialog)
            dialog->cancel();
    });
    connect(m_resetDialog, &ResetPasswordDialog::cancelled, this, &LoginScreen::closeResetDialog);
    connect(m_resetDialog, &ResetPasswordDialog::succeeded, this, [this] {
        closeResetDialog();
        m_messages.showSuccess("PASSWORD RESET SUCCESSFUL", 4000);
    });
    Q_EMIT resetDialogChanged();
}

void LoginScreen::closeResetDialog() {
    if (!m_resetDialog)
        return;
    // The pointer is cleared before the overlay is closed and the signal sent, so any re-entrant
    // call returns early. deleteLater is used rather than delete because this often runs from the
    // dialog's own cancelled or succeeded signal.
    ResetPasswordDialog* closing = m_resetDialog;
    m_resetDialog = nullptr;
    overlayClosed(closing);
    Q_EMIT resetDialogChanged();
    closing->deleteLater();
}

void LoginScreen::login() {
    detach(signIn(), "Signing in");
}
