/*
 * Sends HTTP requests through Qt's network manager and turns the answers into HttpResponse values.
 * get, post and deleteResource build an HttpRequest and pass it to send. send awaits the reply
 * under a whole-answer time limit and a body size cap, logs the technical detail of any failure
 * and raises NetworkError with a plain cause. Small bodies are decoded on the spot, while large
 * ones keep only their bytes for textOf to decode on a worker thread.
 */
#include "core/http_client.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/network_failure.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>

namespace {

QString secondsText(std::chrono::milliseconds timeout) {
    // Format 'g' with 6 digits drops trailing zeros: 15000 ms gives "15", and 1500 ms gives "1.5".
    return QString::number(double(timeout.count()) / 1000.0, 'g', 6);
}

// Why no answer came, in a few words a pilot can act on; empty when Qt's
// reason means nothing outside a network trace.
QString plainCause(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("server name not found");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("no response");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("no network");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("proxy failed");
    default:
        return {};
    }
}

QString withCause(const QString& message, QNetworkReply::NetworkError error) {
    const QString cause = plainCause(error);
    return cause.isEmpty() ? message : message + " (" + cause + ")";
}

// The technical account goes to the log; the error carries the plain one.
void logFailure(const HttpRequest& request, const QString& detail) {
    // User info and the query are removed, so user names, passwords and query parameters never
    // reach the log.
    const QString address = request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    DebugLog::write("HTTP request failed: " + QString::fromLatin1(request.method) + " " + address + ": " +
                    detail);
}

} // namespace

// Requests are built as named values before awaiting: GCC 12 mishandles
// temporaries inside co_await expressions.
QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers, std::chrono::milliseconds timeout) {
    HttpRequest request{"GET", std::move(url), std::move(headers), {}, timeout};
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, HttpHeaders headers, QByteArray body,
                                           std::chrono::milliseconds timeout) {
    HttpRequest request{"POST", std::move(url), std::move(headers), std::move(body), timeout};
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(QUrl url, HttpHeaders headers, QByteArray body,
                                                     std::chrono::milliseconds timeout) {
    HttpRequest request{"DELETE", std::move(url), std::move(headers), std::move(body), timeout};
    co_return co_await send(std::move(request));
}

QString decodeBody(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset;
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        // The parameter name is matched case-insensitively, and a later charset parameter
        // overrides an earlier one.
        if (trimmed.toLower().startsWith("charset=")) {
            charset = trimmed.mid(8).trimmed();
            // Quoted values lose their quotes: charset="utf-8" gives utf-8.
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

QCoro::Task<QString> textOf(HttpResponse response) {
    // A small answer was already decoded in send, so its text is returned without a thread hop.
    if (response.hasText())
        co_return response.body;
    // The bytes and content type are moved into the lambda, so the worker owns them and shares
    // nothing with this coroutine.
    std::function<QString()> decode = [bytes = std::move(response.rawBody),
                                       contentType = std::move(response.contentType)] {
        return decodeBody(bytes, contentType);
    };
    QFuture<QString> decoding = QtConcurrent::run(std::move(decode));
    co_return co_await decoding;
}

NetworkHttpClient::NetworkHttpClient(qint64 maxBodyBytes)
    : m_manager(new QNetworkAccessManager), m_maxBodyBytes(maxBodyBytes) {
    // Redirects are followed only when they do not go from HTTPS to HTTP.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

NetworkHttpClient::~NetworkHttpClient() {
    delete m_manager;
}

QCoro::Task<HttpResponse> NetworkHttpClient::send(HttpRequest request) {
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    // A bodiless GET uses get(); any other method, or a GET with a body, goes through
    // sendCustomRequest.
    QNetworkReply* reply = request.body.isEmpty() && request.method == "GET"
                               ? m_manager->get(networkRequest)
                               : m_manager->sendCustomRequest(networkRequest, request.method, request.body);
    // The deleter disconnects before deleteLater, so no signal reaches the lambdas below after
    // send returns; they capture locals of this frame.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) {
        r->disconnect();
        r->deleteLater();
    });

    // The time limit covers the whole answer, not just silence on the line.
    bool timedOut = false;
    bool tooLarge = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        // Both the bytes received and the announced total are checked, so an oversized body is
        // refused as soon as its length is declared.
        if (received > m_maxBodyBytes || total > m_maxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    limit.start(request.timeout);

    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    limit.stop();

    // timedOut and tooLarge are checked before the status, because the abort they caused would
    // otherwise look like a connection failure.
    if (timedOut) {
        logFailure(request, "no complete answer within " + secondsText(request.timeout) + " s");
        throw NetworkError(NetworkFailure::timeOut,
                           "The server did not answer within " + secondsText(request.timeout) + " s");
    }
    if (tooLarge)
        throw NetworkError(NetworkFailure::unreadableAnswer,
                           "The answer from " + request.url.host() + " is larger than " +
                               QString::number(m_maxBodyBytes / (1024 * 1024)) + " MiB");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status attribute means no HTTP answer arrived at all.
    if (!status.isValid()) {
        logFailure(request, reply->errorString());
        throw NetworkError(NetworkFailure::noConnection,
                           withCause("Could not reach the server", reply->error()));
    }
    // A status line followed by a connection that broke off is no answer: the
    // body would be cut short.
    if (reply->error() > QNetworkReply::NoError &&
        reply->error() < QNetworkReply::ProxyConnectionRefusedError) {
        logFailure(request, "the answer broke off: " + reply->errorString());
        throw NetworkError(NetworkFailure::noConnection,
                           withCause("The server's answer broke off", reply->error()));
    }

    HttpResponse response;
    response.statusCode = status.toInt();
    response.rawBody = reply->readAll();
    response.contentType = reply->rawHeader("Content-Type");
    // For example, a 300 KiB feed exceeds 256 KiB and leaves body empty, so hasText() is false and
    // callers must use textOf or rawBody.
    if (response.rawBody.size() <= HttpResponse::largeBodyBytes)
        response.body = decodeBody(response.rawBody, response.contentType);
    co_return response;
}
