/*
 * Declares the forgotten-password state object the QML view binds to. Every property shares the
 * changed signal, and succeeded and cancelled tell its owner to close it.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthService;

// The two steps of a forgotten password: send a reset code to an address,
// then set a new password with that code. Made afresh each time it opens.
class ResetPasswordDialog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ResetPasswordState)
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString emailInput READ emailInput WRITE setEmailInput NOTIFY changed)
    Q_PROPERTY(QString codeInput READ codeInput WRITE setCodeInput NOTIFY changed)
    Q_PROPERTY(QString newPasswordInput READ newPasswordInput WRITE setNewPasswordInput NOTIFY changed)
    Q_PROPERTY(
        QString confirmPasswordInput READ confirmPasswordInput WRITE setConfirmPasswordInput NOTIFY changed)
    Q_PROPERTY(QString resetEmail READ resetEmail NOTIFY changed)
    Q_PROPERTY(QString resetError READ resetError NOTIFY changed)
    Q_PROPERTY(bool resetLoading READ resetLoading NOTIFY changed)

public:
    // Both the input cut in setCodeInput and the check before resetting use this.
    static constexpr int codeLength = 6;
    static constexpr int minimumPasswordLength = 6;

    explicit ResetPasswordDialog(AuthService& service, QObject* parent = nullptr);

    int step() const { return m_step; }
    // Step 0 asks for the address; any other step asks for the code.
    QString title() const { return m_step == 0 ? "RESET PASSWORD" : "ENTER CODE"; }
    QString emailInput() const { return m_emailInput; }
    QString codeInput() const { return m_codeInput; }
    QString newPasswordInput() const { return m_newPasswordInput; }
    QString confirmPasswordInput() const { return m_confirmPasswordInput; }
    // Empty until a code was sent; reset uses it instead of emailInput.
    QString resetEmail() const { return m_resetEmail; }
    QString resetError() const { return m_resetError; }
    // True from beginRequest until the request ends; sendCode, reset and cancel are ignored
    // meanwhile.
    bool resetLoading() const { return m_resetLoading; }

    void setEmailInput(const QString& text);
    void setCodeInput(const QString& text);
    void setNewPasswordInput(const QString& text);
    void setConfirmPasswordInput(const QString& text);

    Q_INVOKABLE void sendCode();
    Q_INVOKABLE void reset();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    // The password was reset; the dialog is done.
    void succeeded();
    // Sent only by cancel, and only when no request runs.
    void cancelled();

private:
    QCoro::Task<> submitNewPassword();
    QCoro::Task<> requestCode();
    void beginRequest();
    // Shows the message and ends loading, so it also serves for local check failures before any
    // request starts.
    void fail(const QString& message);
    void failWith(const std::exception& error);

    AuthService& m_service;
    // 0 before a code was sent, 1 after.
    int m_step = 0;
    QString m_emailInput;
    QString m_codeInput;
    QString m_newPasswordInput;
    QString m_confirmPasswordInput;
    QString m_resetEmail;
    QString m_resetError;
    bool m_resetLoading = false;
};
