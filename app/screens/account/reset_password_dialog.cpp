/*
 * Runs the two requests of a forgotten password against AuthService. requestCode sends a code to
 * the trimmed address and moves to step 1. submitNewPassword checks the code and passwords
 * locally, then resets the password for the address the code went to. While a request runs,
 * m_resetLoading makes sendCode, reset and cancel do nothing, and fail and beginRequest keep the
 * error and the loading flag in step.
 */
#include "screens/account/reset_password_dialog.h"

#include <QPointer>

#include "core/app_error.h"
#include "core/characters.h"
#include "core/detached_task.h"
#include "data/services/auth_service.h"

ResetPasswordDialog::ResetPasswordDialog(AuthService& service, QObject* parent)
    : QObject(parent), m_service(service) {}

void ResetPasswordDialog::setEmailInput(const QString& text) {
    m_emailInput = text;
    Q_EMIT changed();
}

void ResetPasswordDialog::setCodeInput(const QString& text) {
    // Input is cut to codeLength code points, so pasting seven digits keeps the first six.
    m_codeInput = Characters::leftCodePoints(text, codeLength);
    Q_EMIT changed();
}

void ResetPasswordDialog::setNewPasswordInput(const QString& text) {
    m_newPasswordInput = text;
    Q_EMIT changed();
}

void ResetPasswordDialog::setConfirmPasswordInput(const QString& text) {
    m_confirmPasswordInput = text;
    Q_EMIT changed();
}

void ResetPasswordDialog::sendCode() {
    if (!m_resetLoading)
        detach(requestCode(), "Requesting a password reset code");
}

void ResetPasswordDialog::reset() {
    if (!m_resetLoading)
        detach(submitNewPassword(), "Setting a new password");
}

void ResetPasswordDialog::cancel() {
    if (m_resetLoading)
        return;
    // Only the passwords are cleared; email and code stay.
    m_newPasswordInput.clear();
    m_confirmPasswordInput.clear();
    Q_EMIT cancelled();
}

void ResetPasswordDialog::fail(const QString& message) {
    m_resetError = message;
    m_resetLoading = false;
    Q_EMIT changed();
}

void ResetPasswordDialog::beginRequest() {
    m_resetLoading = true;
    m_resetError.clear();
    Q_EMIT changed();
}

void ResetPasswordDialog::failWith(const std::exception& error) {
    fail(withoutExceptionPrefix(errorText(error)).toUpper());
}

QCoro::Task<> ResetPasswordDialog::requestCode() {
    const QString email = m_emailInput.trimmed();
    if (email.isEmpty()) {
        fail("ENTER YOUR EMAIL");
        co_return;
    }
    // The dialog may be deleted while the request runs, since the login screen deletes it on
    // close. The QPointer turns null then, and nothing after the await touches the dialog.
    const QPointer<ResetPasswordDialog> guard(this);
    beginRequest();
    try {
        co_await m_service.forgotPassword(email);
    } catch (const std::exception& error) {
        if (guard)
            failWith(error);
        co_return;
    }
    if (!guard)
        co_return;
    // The address that got the code is kept apart from emailInput, so later edits of the field do
    // not change it.
    m_resetEmail = email;
    m_step = 1;
    m_resetLoading = false;
    Q_EMIT changed();
}

QCoro::Task<> ResetPasswordDialog::submitNewPassword() {
    const QString code = m_codeInput.trimmed();
    if (Characters::codePointCount(code) != codeLength) {
        fail("ENTER THE 6-DIGIT CODE");
        co_return;
    }
    if (Characters::codePointCount(m_newPasswordInput) < minimumPasswordLength) {
        fail("PASSWORD MUST BE AT LEAST 6 CHARACTERS");
        co_return;
    }
    if (m_newPasswordInput != m_confirmPasswordInput) {
        fail("PASSWORDS DO NOT MATCH");
        co_return;
    }
    const QPointer<ResetPasswordDialog> guard(this);
    beginRequest();
    try {
        // Sends m_resetEmail, not the current email field.
        co_await m_service.resetPassword(m_resetEmail, code, m_newPasswordInput);
    } catch (const std::exception& error) {
        if (guard)
            failWith(error);
        co_return;
    }
    if (!guard)
        co_return;
    m_resetLoading = false;
    m_newPasswordInput.clear();
    m_confirmPasswordInput.clear();
    // changed goes out before succeeded because a succeeded handler may close the dialog.
    Q_EMIT changed();
    Q_EMIT succeeded();
}
