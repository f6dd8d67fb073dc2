#pragma once

#include "data/models/user.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class AuthService;

// The account as the screens see it: who is signed in, whether an account
// operation is running, and the message of the last failed sign-in or
// registration. Listeners hear `changed` at the points each operation names.
class AuthProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY changed)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ errorMessage NOTIFY changed)

public:
    explicit AuthProvider(AuthService& service, QObject* parent = nullptr);

    const std::optional<User>& user() const { return m_user; }
    bool isLoggedIn() const { return m_user.has_value(); }
    bool isAdmin() const { return m_user && m_user->isAdmin; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& error() const { return m_error; }

    QString userName() const { return m_user ? m_user->username : QString(); }
    QString userEmail() const { return m_user ? m_user->email : QString(); }
    QString errorMessage() const { return m_error.value_or(QString()); }

    AuthService& service() const { return m_service; }

    // Restores the session: the profile from the server, else the cached record.
    QCoro::Task<> init();
    QCoro::Task<bool> login(QString email, QString password);
    QCoro::Task<bool> registerUser(QString username, QString email, QString password);
    QCoro::Task<> logout();
    // Checks the code with the server; on success the signed-in user (when it
    // is this address) and its cached record say the address is verified.
    // Failures are raised to the caller.
    QCoro::Task<> verifyEmail(QString email, QString code);
    QCoro::Task<> refreshProfile();
    void clearError();

Q_SIGNALS:
    void changed();

private:
    using Attempt = std::function<QCoro::Task<User>()>;
    QCoro::Task<bool> signIn(Attempt attempt);

    AuthService& m_service;
    std::optional<User> m_user;
    bool m_isLoading = false;
    std::optional<QString> m_error;
};
