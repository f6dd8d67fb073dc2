#pragma once

#include "navigation/screen_controller.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;

// Registration of a new account. Registering opens a session at once and
// leads on to the e-mail verification. Keeps its fixed day colours.
class RegisterScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY changed)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY changed)
    Q_PROPERTY(bool obscureConfirm READ obscureConfirm NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // The screen's own check first, else the account state's message; capitals.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    static constexpr int minimumUsernameLength = 3;
    static constexpr int minimumPasswordLength = 6;

    explicit RegisterScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/account/RegisterPage.qml"); }

    QString username() const { return m_username; }
    void setUsername(const QString& text);
    QString email() const { return m_email; }
    void setEmail(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    QString confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString& text);
    bool obscurePassword() const { return m_obscurePassword; }
    bool obscureConfirm() const { return m_obscureConfirm; }
    bool isLoading() const;
    QString errorText() const;
    QString validationError() const { return m_validationError; }

    // Letters, digits, dots, hyphens and underscores around the at sign,
    // then a dot and at least one letter, digit or underscore.
    static bool isValidEmail(const QString& email);

    Q_INVOKABLE void submit();
    Q_INVOKABLE void togglePasswordVisibility();
    Q_INVOKABLE void toggleConfirmVisibility();
    // The back arrow and "LOGIN" both return to the login screen (back()).

Q_SIGNALS:
    void changed();

protected:
    void onHidden() override;

private:
    QCoro::Task<> submitRegistration();
    QString check() const;

    AppState& m_state;
    QString m_username;
    QString m_email;
    QString m_password;
    QString m_confirmPassword;
    bool m_obscurePassword = true;
    bool m_obscureConfirm = true;
    QString m_validationError;
};
