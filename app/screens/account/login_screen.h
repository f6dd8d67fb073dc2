#pragma once

#include "navigation/screen_controller.h"
#include "screens/account/reset_password_dialog.h"
#include "widgets/message_bar.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;

// Sign-in for a pilot without a session, with the way to registration and the
// forgotten-password dialog. Keeps its fixed day colours.
class AuthService;

class LoginScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(ResetPasswordDialog* resetDialog READ resetDialog NOTIFY resetDialogChanged)
    Q_PROPERTY(MessageBar* messages READ messages CONSTANT)

public:
    explicit LoginScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/account/LoginPage.qml"); }

    QString email() const { return m_email; }
    void setEmail(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    bool obscurePassword() const { return m_obscurePassword; }
    bool isLoading() const;
    // The account state's message of the last failed sign-in, in capitals.
    QString errorText() const;
    ResetPasswordDialog* resetDialog() const { return m_resetDialog; }
    MessageBar* messages() { return &m_messages; }

    Q_INVOKABLE void login();
    Q_INVOKABLE void togglePasswordVisibility();
    Q_INVOKABLE void openRegistration() { pushRegistration(); }
    // The reset dialog; Esc and the back key are its CANCEL.
    Q_INVOKABLE void openForgotPassword() { openResetDialog(); }

Q_SIGNALS:
    void changed();
    void resetDialogChanged();

protected:
    void onHidden() override;

private:
    void openResetDialog();
    void pushRegistration();
    QCoro::Task<> signIn();
    void showMissingFields();
    void closeResetDialog();

    AuthService& m_auth;
    AppState& m_state;
    QString m_email;
    QString m_password;
    bool m_obscurePassword = true;
    ResetPasswordDialog* m_resetDialog = nullptr;
    MessageBar m_messages;
};
