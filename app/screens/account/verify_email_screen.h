/*
 * Declares the e-mail verification controller: a fixed address, a code field cut to six code
 * points, and flags and messages for its two requests.
 */
#pragma once

#include "navigation/screen_controller.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;

// Confirms the account's e-mail address with the 6-digit code the server
// mailed, or has a new code sent. The only way on is a successful check.
// Keeps its fixed day colours.
class AuthService;

class VerifyEmailScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool isVerifying READ isVerifying NOTIFY changed)
    Q_PROPERTY(bool isResending READ isResending NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString infoMessage READ infoMessage NOTIFY changed)

public:
    // Used both to cut the typed code and to check its length before verifying.
    static constexpr int codeLength = 6;

    // The address is fixed for the screen's life; verify and resend both send it.
    VerifyEmailScreen(AppState& state, QString email, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/account/VerifyEmailPage.qml"); }

    QString email() const { return m_email; }
    QString code() const { return m_code; }
    void setCode(const QString& text);
    // isVerifying stays set after a successful check, since a shown screen is then replaced.
    bool isVerifying() const { return m_isVerifying; }
    bool isResending() const { return m_isResending; }
    QString errorMessage() const { return m_errorMessage; }
    QString infoMessage() const { return m_infoMessage; }

    Q_INVOKABLE void verify();
    Q_INVOKABLE void resend();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> requestNewCode();
    QCoro::Task<> checkCode();
    // Used for resending; the code check goes through the app state's auth provider instead.
    AuthService& m_auth;
    AppState& m_state;
    QString m_email;
    QString m_code;
    bool m_isVerifying = false;
    bool m_isResending = false;
    QString m_errorMessage;
    QString m_infoMessage;
};
