/*
 * Backs the registration page: it holds the four typed fields and checks them locally, then asks
 * the auth provider to register. On success it replaces the whole navigation stack with the e-mail
 * verification for the trimmed address. errorText prefers the last local check's message, so the
 * provider's message shows only once the fields pass.
 */
#include "screens/account/register_screen.h"

#include "core/characters.h"
#include "core/constants.h"
#include "core/detached_task.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/account/verify_email_screen.h"
#include "shell/app_state.h"

#include <QRegularExpression>

RegisterScreen::RegisterScreen(AppState& state, QObject* parent) : ScreenController(parent), m_state(state) {
    connect(&state.auth(), &AuthProvider::changed, this, &RegisterScreen::changed);
}

void RegisterScreen::setUsername(const QString& text) {
    m_username = text;
    Q_EMIT changed();
}

void RegisterScreen::setEmail(const QString& text) {
    m_email = text;
    Q_EMIT changed();
}

void RegisterScreen::setPassword(const QString& text) {
    m_password = text;
    Q_EMIT changed();
}

void RegisterScreen::setConfirmPassword(const QString& text) {
    m_confirmPassword = text;
    Q_EMIT changed();
}

bool RegisterScreen::isLoading() const {
    return m_state.auth().isLoading();
}

QString RegisterScreen::errorText() const {
    if (!m_validationError.isEmpty())
        return m_validationError;
    return m_state.auth().errorMessage().toUpper();
}

void RegisterScreen::togglePasswordVisibility() {
    m_obscurePassword = !m_obscurePassword;
    Q_EMIT changed();
}

void RegisterScreen::toggleConfirmVisibility() {
    m_obscureConfirm = !m_obscureConfirm;
    Q_EMIT changed();
}

void RegisterScreen::onHidden() {
    // Both passwords are dropped on hiding; username and email stay.
    m_password.clear();
    m_confirmPassword.clear();
}

bool RegisterScreen::isValidEmail(const QString& email) {
    // Spelled-out classes: \w would also take letters beyond ASCII.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9_.-]+@[A-Za-z0-9_.-]+\\.[A-Za-z0-9_]+")));
    return pattern.match(email).hasMatch();
}

// Rules run in order and the first failure is returned, so "ab" with a bad email reports the
// username. An empty confirmation is not in the required check and fails as a mismatch instead.
// The messages spell out 3 and 6, the values of minimumUsernameLength and minimumPasswordLength.
QString RegisterScreen::check() const {
    const QString username = m_username.trimmed();
    const QString email = m_email.trimmed();
    if (username.isEmpty() || email.isEmpty() || m_password.isEmpty())
        return "ALL FIELDS ARE REQUIRED";
    if (Characters::codePointCount(username) < minimumUsernameLength)
        return "USERNAME MUST BE AT LEAST 3 CHARACTERS";
    if (!isValidEmail(email))
        return "INVALID EMAIL ADDRESS";
    if (Characters::codePointCount(m_password) < minimumPasswordLength)
        return "PASSWORD MUST BE AT LEAST 6 CHARACTERS";
    if (m_password != m_confirmPassword)
        return "PASSWORDS DO NOT MATCH";
    return {};
}

QCoro::Task<> RegisterScreen::submitRegistration() {
    // Stored even when empty, which clears an earlier message so errorText falls back to the
    // provider's.
    m_validationError = check();
    Q_EMIT changed();
    if (!m_validationError.isEmpty())
        co_return;
    const QString username = m_username.trimmed();
    const QString email = m_email.trimmed();
    const ShownGuard guard = this->guard();
    AppState& state = m_state;
    const bool registered = co_await state.auth().registerUser(username, email, m_password);
    if (!registered || !guard.shown())
        co_return;
    // Nothing to go back to: neither registration nor sign-in.
    state.navigator().replaceAll(new VerifyEmailScreen(state, email), AppConstants::menuFadeMs);
}

void RegisterScreen::submit() {
    detach(submitRegistration(), "Registering an account");
}
