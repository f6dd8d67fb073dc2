/*
 * Backs the verification page. checkCode checks the typed code through the auth provider and then
 * leaves through routeAfterSignIn, while requestNewCode has AuthService send a fresh code to the
 * same address. Both clear the messages and set their flag before the request, and they report
 * failures as capitalised text in errorMessage.
 */
#include "screens/account/verify_email_screen.h"

#include "core/app_error.h"
#include "core/characters.h"
#include "core/constants.h"
#include "core/detached_task.h"
#include "data/services/auth_service.h"
#include "navigation/navigator.h"
#include "providers/auth_provider.h"
#include "screens/account/routes.h"
#include "shell/app_state.h"

#include <optional>

VerifyEmailScreen::VerifyEmailScreen(AppState& state, QString email, QObject* parent)
    : ScreenController(parent), m_auth(*state.services().auth), m_state(state), m_email(std::move(email)) {}

void VerifyEmailScreen::setCode(const QString& text) {
    // Cut to codeLength code points as typed or pasted.
    m_code = Characters::leftCodePoints(text, codeLength);
    Q_EMIT changed();
}

QCoro::Task<> VerifyEmailScreen::checkCode() {
    const QString code = m_code.trimmed();
    if (Characters::codePointCount(code) != codeLength) {
        m_errorMessage = "ENTER THE 6-DIGIT CODE";
        Q_EMIT changed();
        co_return;
    }
    const ShownGuard guard = this->guard();
    AppState& state = m_state;
    m_isVerifying = true;
    m_errorMessage.clear();
    m_infoMessage.clear();
    Q_EMIT changed();
    // The failure is kept and handled after the try, so a single alive check covers both outcomes.
    std::optional<QString> failure;
    try {
        co_await state.auth().verifyEmail(m_email, code);
    } catch (const std::exception& error) {
        failure = withoutExceptionPrefix(errorText(error)).toUpper();
    }
    if (!guard.alive())
        co_return;
    if (failure) {
        m_isVerifying = false;
        m_errorMessage = *failure;
        Q_EMIT changed();
        co_return;
    }
    // A screen that is still alive but no longer shown stays where it is.
    if (isShown())
        state.navigator().replaceAll(routeAfterSignIn(state), AppConstants::menuFadeMs);
}

QCoro::Task<> VerifyEmailScreen::requestNewCode() {
    const ShownGuard guard = this->guard();
    AuthService& auth = m_auth;
    m_isResending = true;
    m_errorMessage.clear();
    m_infoMessage.clear();
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        co_await auth.resendVerification(m_email);
    } catch (const std::exception& error) {
        failure = withoutExceptionPrefix(errorText(error)).toUpper();
    }
    if (!guard.alive())
        co_return;
    // The flag is cleared on both outcomes, and only the success path clears the typed code.
    m_isResending = false;
    if (failure) {
        m_errorMessage = *failure;
    } else {
        // The code in the field was for the old code, if it was right at all.
        m_code.clear();
        m_infoMessage = "NEW CODE SENT";
    }
    Q_EMIT changed();
}

void VerifyEmailScreen::verify() {
    detach(checkCode(), "Checking the verification code");
}

void VerifyEmailScreen::resend() {
    detach(requestNewCode(), "Requesting a new verification code");
}
