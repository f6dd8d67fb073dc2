/*
 * Talks to the account server and keeps the pilot's session across runs. Each request method
 * builds a Call and hands it to perform, which sends it, decodes the answer (off the UI thread
 * when the body is not already text) and turns any refusal into an AppError. The token lives in
 * m_token and the credential store, and the user record is cached in the preferences. init must
 * finish before hasToken or getProfile mean anything, and logout clears the local state before it
 * tells the server.
 */
#include "data/services/auth_service.h"

#include "core/app_error.h"
#include "core/constants.h"
#include "core/credential_store.h"
#include "core/debug_log.h"
#include "core/json_format_error.h"
#include "core/json_text.h"
#include "core/json_worker.h"
#include "core/preferences_store.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

using namespace std::chrono_literals;

namespace {

// Compact JSON text as bytes, used as the body of every POST and DELETE call.
QByteArray bodyOf(const Json& object) {
    return QByteArray::fromStdString(object.dump());
}

// The decoder quotes the text it stopped at; in an old cached record that may
// be part of a session token, which must not reach the log.
QString withoutQuotedInput(const QString& decoderText) {
    // For example "unexpected end; last read: 'abc'" becomes "unexpected end"; text without the
    // marker is returned whole.
    const qsizetype quoted = decoderText.indexOf(QStringLiteral("; last read: "));
    return quoted < 0 ? decoderText : decoderText.left(quoted);
}

// A call succeeded only on 200 with "success" exactly true.
bool reportsSuccess(const HttpResponse& response, const Json& answer) {
    // A 500 answer that carries "success": true still fails, and so does a 200 answer whose
    // "success" is the string "true".
    auto success = answer.find("success");
    return response.statusCode == 200 && success != answer.end() && success->is_boolean() &&
           success->get<bool>();
}

} // namespace

AuthService::AuthService(HttpClient& http, CredentialStore& credentials, PreferencesStore& preferences,
                         QString baseUrl)
    : m_http(http), m_credentials(credentials), m_preferences(preferences), m_baseUrl(std::move(baseUrl)) {
    // Stripping every trailing slash lets url() join the base with paths that begin with "/"
    // without doubling the slash.
    while (m_baseUrl.endsWith('/'))
        m_baseUrl.chop(1);
}

QUrl AuthService::url(const QString& path, const QString& query) const {
    QUrl url(m_baseUrl + path);
    // The query must already be percent-encoded, as adminGetLogs does; StrictMode does not encode
    // it.
    if (!query.isEmpty())
        url.setQuery(query, QUrl::StrictMode);
    return url;
}

HttpHeaders AuthService::jsonContentHeaders() {
    return {{"Content-Type", "application/json"}};
}

QPair<QByteArray, QByteArray> AuthService::bearerHeader() const {
    // Dereferences m_token without checking, so callers must have tested for a token first.
    return {"Authorization", "Bearer " + m_token->toUtf8()};
}

HttpHeaders AuthService::authHeaders() const {
    if (!m_token)
        throw AppError("Not authenticated");
    return {{"Content-Type", "application/json"}, bearerHeader(), {"Accept", "application/json"}};
}

Json AuthService::decodeText(const QString& text) {
    // Each failure gets its own message: empty text, text the parser rejects, and valid JSON that
    // is no object (for example "[1]").
    if (text.isEmpty())
        throw AppError("Empty response from server");
    Json decoded;
    try {
        decoded = json::parse(text);
    } catch (const AppError&) {
        throw AppError("Server returned invalid data");
    }
    if (!decoded.is_object())
        throw AppError("Invalid response format");
    return decoded;
}

// A large answer (an admin's user list) is decoded and parsed on a worker.
QCoro::Task<Json> AuthService::decodeResponse(HttpResponse response) {
    // Text bodies are decoded here; only raw bodies go to the worker, which first turns them into
    // text from their content type.
    if (response.hasText())
        co_return decodeText(response.body);
    std::function<Json()> decode = [response = std::move(response)] {
        return decodeText(decodeBody(response.rawBody, response.contentType));
    };
    co_return co_await json::runOffThread<Json>(std::move(decode));
}

QCoro::Task<Json> AuthService::perform(Call call) {
    HttpRequest request{call.method, url(call.path, call.query), std::move(call.headers),
                        std::move(call.body), call.timeout};
    const HttpResponse response = co_await m_http.send(std::move(request));
    Json answer = co_await decodeResponse(response);
    if (reportsSuccess(response, answer))
        co_return answer;
    // For example a 200 answer with "success": false and "error": "Email taken" raises "Email
    // taken"; with no "error", or a null one, the call's default message is raised.
    auto error = answer.find("error");
    if (error != answer.end() && !error->is_null())
        throw AppError(json::valueText(*error));
    throw AppError(call.defaultMessage);
}

QCoro::Task<> AuthService::init() {
    // A later call arrives here once m_sessionRead is set, even while the first read is still
    // running.
    if (m_sessionRead) {
        // Start-up and the splash both initialise: the second waits for the
        // first read instead of asking the keyring again.
        const QFuture<void> pending = *m_sessionRead;
        co_await pending;
        co_return;
    }
    QPromise<void> read;
    // The future is stored before the first await, so a second init that starts during the read
    // finds it.
    m_sessionRead = read.future();
    read.start();
    // A failed read counts too: asking again would only prompt again.
    struct Finish {
        QPromise<void>& promise;
        // The destructor runs whether the read returns or throws, so callers waiting on the future
        // are released either way.
        ~Finish() { promise.finish(); }
    } finish{read};
    m_token = co_await m_credentials.read(tokenKey);
}

QCoro::Task<User> AuthService::login(QString email, QString password) {
    Json body = Json::object();
    body["email"] = json::toStd(email);
    body["password"] = json::toStd(password);
    Call call{"POST", "/api/login.php", {}, jsonContentHeaders(), bodyOf(body), 15s, "Login failed"};
    const Json answer = co_await perform(std::move(call));
    User user = User::fromAnswer(answer);
    // The session is stored before the user is returned, so a caller that sees the result already
    // has hasToken() true.
    co_await saveSession(user);
    co_return user;
}

QCoro::Task<User> AuthService::registerUser(QString username, QString email, QString password) {
    Json body = Json::object();
    body["username"] = json::toStd(username);
    body["email"] = json::toStd(email);
    body["password"] = json::toStd(password);
    Call call{"POST", "/api/register.php",  {}, jsonContentHeaders(), bodyOf(body),
              15s,    "Registration failed"};
    const Json answer = co_await perform(std::move(call));
    User user = User::fromAnswer(answer);
    co_await saveSession(user);
    co_return user;
}

QCoro::Task<> AuthService::verifyEmail(QString email, QString code) {
    Json body = Json::object();
    body["email"] = json::toStd(email);
    body["code"] = json::toStd(code);
    Call call{"POST", "/api/verify_email.php", {}, jsonContentHeaders(), bodyOf(body),
              15s,    "Verification failed"};
    co_await perform(std::move(call));
}

QCoro::Task<> AuthService::resendVerification(QString email) {
    Json body = Json::object();
    body["email"] = json::toStd(email);
    Call call{"POST", "/api/resend_verification.php", {}, jsonContentHeaders(), bodyOf(body),
              20s,    "Failed to resend code"};
    co_await perform(std::move(call));
}

QCoro::Task<> AuthService::forgotPassword(QString email) {
    Json body = Json::object();
    body["email"] = json::toStd(email);
    Call call{"POST", "/api/forgot_password.php", {}, jsonContentHeaders(), bodyOf(body),
              20s,    "Failed to send reset code"};
    co_await perform(std::move(call));
}

QCoro::Task<> AuthService::resetPassword(QString email, QString code, QString newPassword) {
    Json body = Json::object();
    body["email"] = json::toStd(email);
    body["code"] = json::toStd(code);
    body["new_password"] = json::toStd(newPassword);
    Call call{"POST", "/api/reset_password.php", {}, jsonContentHeaders(), bodyOf(body),
              15s,    "Failed to reset password"};
    co_await perform(std::move(call));
}

QCoro::Task<std::optional<User>> AuthService::getProfile() {
    if (!m_token)
        co_return std::nullopt;
    // A co_await cannot appear in a catch handler, so the refusal is noted here and the session is
    // cleared after the try block.
    bool sessionRejected = false;
    try {
        HttpHeaders headers{bearerHeader(), {"Accept", "application/json"}};
        HttpRequest request{"GET", url("/api/profile.php"), std::move(headers), {}, 10s};
        const HttpResponse response = co_await m_http.send(std::move(request));
        const Json answer = co_await decodeResponse(response);
        if (reportsSuccess(response, answer)) {
            // The fresh profile is what the next start without network shows.
            User user = User::fromAnswer(answer);
            cacheUser(user);
            co_return user;
        }
        // A 401 whose body is no JSON object raises while decoding, so it ends in the catch below
        // and the session is kept.
        sessionRejected = response.statusCode == 401;
    } catch (const std::exception& error) {
        DebugLog::write("Profile fetch error: " + errorText(error));
        co_return std::nullopt;
    }
    // Only a readable refusal ends the session; a network failure keeps it.
    if (sessionRejected) {
        try {
            // The server has already ended this session.
            co_await clearLocalSession();
        } catch (const std::exception& error) {
            DebugLog::write("Profile fetch error: " + errorText(error));
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<User>> AuthService::getCachedUser() {
    try {
        const std::optional<QString> cached = m_preferences.getString(userDataKey);
        if (!cached)
            co_return std::nullopt;
        // A record that is not valid JSON, or that User::fromJson rejects, ends in one of the
        // handlers below as no cached user.
        co_return User::fromJson(json::parse(*cached));
    } catch (const json::FormatError& error) {
        // The record is ours, not a server's: the decoder's account says what is wrong.
        DebugLog::write("Error parsing cached user: " + withoutQuotedInput(error.detail()));
    } catch (const std::exception& error) {
        DebugLog::write("Error parsing cached user: " + withoutQuotedInput(errorText(error)));
    }
    co_return std::nullopt;
}

QCoro::Task<> AuthService::saveSession(User user) {
    // The token is replaced, or reset when the answer carries none, before anything is written.
    m_token = user.authToken;
    if (user.authToken)
        co_await m_credentials.write(tokenKey, *user.authToken);
    cacheUser(user);
}

bool AuthService::sessionForThisRunOnly() const {
    // False without a token, even when the store runs on its memory fallback.
    return m_token && m_credentials.usesMemoryFallback();
}

bool AuthService::sessionKeptUnknown() const {
    return m_credentials.fallbackMayHaveKept();
}

void AuthService::cacheUser(const User& user) {
    // A record that no stored token backs would show the next start a pilot
    // who is signed in and then has to sign in anyway.
    if (m_credentials.usesMemoryFallback()) {
        m_preferences.remove(userDataKey);
        return;
    }
    // The record includes the token only if User::toJson writes it; this method does not check.
    m_preferences.setString(userDataKey, json::dump(user.toJson()));
}

QCoro::Task<> AuthService::logout() {
    // The token is copied first because clearLocalSession resets m_token, and the server call
    // still needs it.
    const std::optional<QString> token = m_token;
    co_await clearLocalSession();
    if (token)
        co_await endServerSession(*token);
}

QCoro::Task<> AuthService::clearLocalSession() {
    // The in-memory token goes first, so hasToken() is false even if removing it from the store
    // raises.
    m_token.reset();
    co_await m_credentials.remove(tokenKey);
    m_preferences.remove(userDataKey);
}

QCoro::Task<> AuthService::endServerSession(QString token) {
    // Best effort: the pilot is signed out here whatever the server answers,
    // and a server without this call, or no network, must not stand in the way.
    try {
        HttpHeaders headers{{"Authorization", "Bearer " + token.toUtf8()}, {"Accept", "application/json"}};
        // A 5-second limit keeps sign-out from waiting long on a server that does not answer.
        HttpRequest request{"POST", url("/api/logout.php"), std::move(headers), {}, 5s};
        const HttpResponse response = co_await m_http.send(std::move(request));
        if (response.statusCode != 200)
            DebugLog::write("Sign-out not confirmed by the server: HTTP " +
                            QString::number(response.statusCode));
    } catch (const std::exception& error) {
        DebugLog::write("Sign-out not confirmed by the server: " + errorText(error));
    }
}

QCoro::Task<Json> AuthService::adminGetUsers() {
    Call call{"GET", "/api/admin_users.php", {}, authHeaders(), {}, 15s, "Failed to load users"};
    co_return co_await perform(std::move(call));
}

QCoro::Task<> AuthService::adminUserAction(qint64 userId, QString action) {
    // authHeaders raises "Not authenticated" here, before the body is built or any request is
    // sent.
    HttpHeaders headers = authHeaders();
    Json body = Json::object();
    body["user_id"] = userId;
    body["action"] = json::toStd(action);
    Call call{"POST", "/api/admin_users.php", {}, std::move(headers), bodyOf(body), 15s, "Action failed"};
    co_await perform(std::move(call));
}

QCoro::Task<> AuthService::adminDeleteUser(qint64 userId) {
    HttpHeaders headers = authHeaders();
    Json body = Json::object();
    body["user_id"] = userId;
    Call call{"DELETE", "/api/admin_users.php", {}, std::move(headers), bodyOf(body), 15s, "Delete failed"};
    co_await perform(std::move(call));
}

QCoro::Task<Json> AuthService::adminGetLogs(std::optional<QString> action) {
    HttpHeaders headers = authHeaders();
    // Always the first 50 entries; there is no paging past them.
    QString query = QStringLiteral("limit=50&offset=0");
    if (action && !action->isEmpty())
        query += "&action=" + QString::fromLatin1(QUrl::toPercentEncoding(*action));
    Call call{"GET", "/api/admin_logs.php", query, std::move(headers), {}, 15s, "Failed to load logs"};
    co_return co_await perform(std::move(call));
}
