/*
 * Wraps the account service's coroutines and mirrors their outcome in the signed-in user, a
 * loading flag and the last sign-in error, emitting changed after each update. Each coroutine
 * keeps a QPointer to the provider and checks it after awaiting, so no state is written after the
 * provider is destroyed. Login and registration share signIn, which runs the service call passed
 * in as a lambda.
 */
#include "providers/auth_provider.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "data/services/auth_service.h"

#include <QPointer>

AuthProvider::AuthProvider(AuthService& service, QObject* parent) : QObject(parent), m_service(service) {}

QCoro::Task<> AuthProvider::init() {
    QPointer<AuthProvider> self(this);
    m_isLoading = true;
    Q_EMIT changed();
    // A local copy of the reference, so the steps after each await do not read a member of a
    // provider that may be gone.
    AuthService& service = m_service;
    std::optional<User> restored;
    bool hadSession = false;
    try {
        co_await service.init();
        hadSession = service.hasToken();
        if (hadSession) {
            restored = co_await service.getProfile();
            // No network or a server fault: the cached record keeps the pilot
            // signed in. After a 401 the cache is gone as well.
            if (!restored)
                restored = co_await service.getCachedUser();
        }
    } catch (const std::exception& error) {
        DebugLog::write("AuthProvider init error: " + errorText(error));
    }
    if (!self)
        co_return;
    // Without a stored token the user is left as it was; with one, a failed restore clears it.
    if (hadSession)
        m_user = std::move(restored);
    m_isLoading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> AuthProvider::login(QString email, QString password) {
    // The lambda holds its own copies of the credentials, so they remain valid across the await in
    // signIn.
    Attempt attempt = [this, email = std::move(email), password = std::move(password)]() {
        return m_service.login(email, password);
    };
    co_return co_await signIn(std::move(attempt));
}

QCoro::Task<bool> AuthProvider::registerUser(QString username, QString email, QString password) {
    Attempt attempt = [this, username = std::move(username), email = std::move(email),
                       password = std::move(password)]() {
        return m_service.registerUser(username, email, password);
    };
    co_return co_await signIn(std::move(attempt));
}

QCoro::Task<bool> AuthProvider::signIn(Attempt attempt) {
    QPointer<AuthProvider> self(this);
    m_isLoading = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<User> user;
    QString failure;
    try {
        user = co_await attempt();
    } catch (const std::exception& error) {
        failure = withoutExceptionPrefix(errorText(error));
    }
    const bool succeeded = user.has_value();
    // The outcome still reaches the caller when the provider is gone, though nothing is stored.
    if (!self)
        co_return succeeded;
    if (succeeded)
        m_user = std::move(user);
    else
        m_error = failure;
    m_isLoading = false;
    Q_EMIT changed();
    co_return succeeded;
}

QCoro::Task<> AuthProvider::logout() {
    QPointer<AuthProvider> self(this);
    // Local state is cleared only after the service's logout completes; if it throws, the user
    // stays signed in.
    co_await m_service.logout();
    if (!self)
        co_return;
    m_user.reset();
    m_error.reset();
    Q_EMIT changed();
}

QCoro::Task<> AuthProvider::verifyEmail(QString email, QString code) {
    QPointer<AuthProvider> self(this);
    AuthService& service = m_service;
    co_await service.verifyEmail(email, code);
    // A code for another address, or with nobody signed in, is checked with the server but changes
    // nothing here.
    if (!self || !m_user || m_user->email.compare(email, Qt::CaseInsensitive) != 0)
        co_return;
    m_user->emailVerified = true;
    service.cacheUser(*m_user);
    Q_EMIT changed();
}

QCoro::Task<> AuthProvider::refreshProfile() {
    QPointer<AuthProvider> self(this);
    try {
        std::optional<User> profile = co_await m_service.getProfile();
        // An empty profile keeps the current user; exceptions are logged and not passed on.
        if (self && profile) {
            m_user = std::move(profile);
            Q_EMIT changed();
        }
    } catch (const std::exception& error) {
        DebugLog::write("Error refreshing profile: " + errorText(error));
    }
}

void AuthProvider::clearError() {
    m_error.reset();
    Q_EMIT changed();
}
