#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>

class QNetworkAccessManager;

// Request headers in the order they are sent.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    std::chrono::milliseconds timeout{15000};
};

struct HttpResponse {
    // Answers above this size are not turned into text on the user-interface
    // thread: decoding a feed of megabytes would hold a frame.
    static constexpr qsizetype largeBodyBytes = 256 * 1024;

    int statusCode = 0;
    // The text of the answer; empty for a large answer (see hasText()).
    QString body;
    // The bytes as they came: large documents are parsed from these off the
    // user-interface thread.
    QByteArray rawBody;
    QByteArray contentType;

    // False when the answer was too large to decode here: read rawBody, or
    // get the text with textOf().
    bool hasText() const { return !body.isEmpty() || rawBody.isEmpty(); }
};

// The answer's text, decoded on a worker thread when it was too large to
// decode where it arrived.
QCoro::Task<QString> textOf(HttpResponse response);

// Sends one request and waits for the whole answer within the request's time
// limit. Any HTTP status is an answer; no answer (network or TLS failure, time
// limit, oversized body) raises AppError.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers, std::chrono::milliseconds timeout);
    QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body,
                                   std::chrono::milliseconds timeout);
    QCoro::Task<HttpResponse> deleteResource(QUrl url, HttpHeaders headers, QByteArray body,
                                             std::chrono::milliseconds timeout);
};

// Body text decoded with the charset that Content-Type names, UTF-8 otherwise.
QString decodeBody(const QByteArray& body, const QByteArray& contentType);

class NetworkHttpClient : public HttpClient {
public:
    static constexpr qint64 defaultMaxBodyBytes = 64ll * 1024 * 1024;

    explicit NetworkHttpClient(qint64 maxBodyBytes = defaultMaxBodyBytes);
    ~NetworkHttpClient() override;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

private:
    QNetworkAccessManager* m_manager;
    qint64 m_maxBodyBytes;
};
