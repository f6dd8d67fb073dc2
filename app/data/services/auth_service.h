#pragma once

#include "core/http_client.h"
#include "core/json.h"
#include "data/models/user.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QString>
#include <chrono>
#include <optional>

class CredentialStore;
class PreferencesStore;

// The one client of the account server. It also keeps the session: the token
// in the credential store and a cached copy of the user record in the
// preferences, so a restart finds the pilot signed in even without a network.
// Failures reach the caller as AppError; nothing is shown or logged here except
// by getProfile and getCachedUser, which never fail.
class AuthService {
public:
    static inline const QString tokenKey = QStringLiteral("auth_token");
    static inline const QString userDataKey = QStringLiteral("user_data");

    AuthService(HttpClient& http, CredentialStore& credentials, PreferencesStore& preferences,
                QString baseUrl);

    bool hasToken() const { return m_token.has_value(); }
    // A session whose token the credential store could keep in memory only:
    // it ends with this run.
    bool sessionForThisRunOnly() const;
    // The keychain was too slow to tell whether it kept the session.
    bool sessionKeptUnknown() const;

    QCoro::Task<> init();
    QCoro::Task<User> login(QString email, QString password);
    // `register` is reserved in C++.
    QCoro::Task<User> registerUser(QString username, QString email, QString password);
    QCoro::Task<> verifyEmail(QString email, QString code);
    QCoro::Task<> resendVerification(QString email);
    QCoro::Task<> forgotPassword(QString email);
    QCoro::Task<> resetPassword(QString email, QString code, QString newPassword);
    QCoro::Task<std::optional<User>> getProfile();
    QCoro::Task<std::optional<User>> getCachedUser();
    // Signs out here (token and cached record gone), then asks the server to
    // end the session; the server's answer or silence changes nothing here.
    QCoro::Task<> logout();

    QCoro::Task<Json> adminGetUsers();
    QCoro::Task<> adminUserAction(qint64 userId, QString action);
    QCoro::Task<> adminDeleteUser(qint64 userId);
    // An absent or empty filter lists every action.
    QCoro::Task<Json> adminGetLogs(std::optional<QString> action);

    // Keeps the token (credential store) and the user record (preferences).
    QCoro::Task<> saveSession(User user);
    // Replaces the cached user record; the token stays as it is. Without a
    // stored token there is no record at all.
    void cacheUser(const User& user);

private:
    QCoro::Task<> clearLocalSession();
    QCoro::Task<> endServerSession(QString token);
    // Content-Type, Authorization, Accept; raises "Not authenticated" without a token.
    HttpHeaders authHeaders() const;
    static Json decodeText(const QString& text);
    static QCoro::Task<Json> decodeResponse(HttpResponse response);
    struct Call {
        QByteArray method;
        QString path;
        QString query;
        HttpHeaders headers;
        QByteArray body;
        std::chrono::milliseconds timeout;
        QString defaultMessage;
    };

    // Sends one call and returns the answer object when it reports success;
    // otherwise raises the server's "error" text or the call's default message.
    QCoro::Task<Json> perform(Call call);
    QUrl url(const QString& path, const QString& query = {}) const;
    static HttpHeaders jsonContentHeaders();
    // Only while a token is held.
    QPair<QByteArray, QByteArray> bearerHeader() const;

    HttpClient& m_http;
    CredentialStore& m_credentials;
    PreferencesStore& m_preferences;
    QString m_baseUrl;
    std::optional<QString> m_token;
    // The stored session is read from the credential store once per run: a
    // locked keyring asks the pilot once, however many times init() is called.
    std::optional<QFuture<void>> m_sessionRead;
};
