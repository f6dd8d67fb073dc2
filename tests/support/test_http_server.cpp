/*
 * Runs an HTTP server inside the test process on the loopback. Each accepted socket gets a byte
 * buffer, and onReadyRead collects bytes until the header block and the body declared by
 * Content-Length have arrived. It then parses one request, records it, emits requestReceived and
 * hands the request to respond. respond takes the first queued reply of the route, else its
 * standing reply, else a JSON 404, and then answers now or after a delay, hangs, aborts, sends
 * only half the body, or sends half and closes. A socket's buffer is dropped and the socket
 * deleted once it disconnects.
 */
#include "test_http_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Routes are keyed as the method, a space and the path without its query, e.g. "GET /metar.php".
// setReply, queueReply and respond must all build the key this way or lookups miss.
QString routeKey(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method) + ' ' + path;
}

// Codes not listed here, e.g. 503, go out with the generic phrase "Status"; only the number
// varies.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// Names compare without regard to case, so "content-type" finds "Content-Type". The first match
// wins, and an absent header gives an empty array.
QByteArray TestHttpServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QList<QByteArray> TestHttpServer::Request::headerNames() const {
    QList<QByteArray> names;
    for (const auto& header : headers)
        names.append(header.first);
    return names;
}

// Port 0 lets the system choose a free port, which port() reads back. One newConnection signal may
// stand for several pending sockets, so the loop drains them all. On disconnect the buffer entry
// is removed before the deferred delete, so the map keeps no key for a deleted socket.
TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

TestHttpServer::~TestHttpServer() = default;

QUrl TestHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

quint16 TestHttpServer::port() const {
    return m_server->serverPort();
}

void TestHttpServer::setReply(const QByteArray& method, const QString& path, const Reply& reply) {
    m_replies.insert(routeKey(method, path), reply);
}

void TestHttpServer::queueReply(const QByteArray& method, const QString& path, const Reply& reply) {
    m_queued[routeKey(method, path)].append(reply);
}

// Parses at most one request per call. A second request already sitting in the buffer waits for
// the next readyRead.
void TestHttpServer::onReadyRead(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Until the blank line that ends the headers arrives, nothing is parsed and the bytes stay
    // buffered.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    // Lines are split on '\n' only; trimming later removes the trailing '\r'.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype queryStart = target.indexOf('?');
    request.path = QString::fromLatin1(queryStart < 0 ? target : target.left(queryStart));
    request.rawQuery = queryStart < 0 ? QString() : QString::fromLatin1(target.mid(queryStart + 1));
    // A request without a Content-Length header is treated as having no body.
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // Example: the headers end at offset 100 and Content-Length is 20, so the request is handled
    // only once 124 bytes are buffered.
    if (buffer.size() < headerEnd + 4 + contentLength)
        return; // the body is still arriving
    request.body = buffer.mid(headerEnd + 4, contentLength);
    // Drops exactly the consumed request and keeps any bytes that follow it.
    buffer.remove(0, headerEnd + 4 + contentLength);

    m_requests.append(request);
    Q_EMIT requestReceived();
    respond(socket, request);
}

void TestHttpServer::respond(QTcpSocket* socket, const Request& request) {
    const QString key = routeKey(request.method, request.path);
    Reply reply = Reply::json(404, R"({"success":false,"error":"Not found"})");
    // A queued reply is used once and removed; when the queue runs dry the standing reply applies
    // again.
    if (auto queued = m_queued.find(key); queued != m_queued.end() && !queued->isEmpty())
        reply = queued->takeFirst();
    else if (auto standing = m_replies.constFind(key); standing != m_replies.constEnd())
        reply = *standing;

    // Hang writes nothing and keeps the socket open, so the client waits until its own time-out.
    if (reply.mode == Reply::Mode::Hang)
        return;
    if (reply.mode == Reply::Mode::Close) {
        socket->abort();
        return;
    }
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        response += name + ": " + value + "\r\n";
    // Content-Length always states the full body, so in Stall and CutOff the client waits for
    // bytes that never come. Example: a 10-byte body is announced as 10 but only 5 bytes are sent.
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (reply.mode == Reply::Mode::Stall || reply.mode == Reply::Mode::CutOff) {
        socket->write(response + reply.body.left(reply.body.size() / 2));
        if (reply.mode == Reply::Mode::CutOff)
            socket->disconnectFromHost();
        return;
    }
    response += reply.body;

    // A delayed send may fire after the client has disconnected and the socket is deleted; the
    // QPointer then reads null and nothing is written.
    QPointer<QTcpSocket> target(socket);
    auto send = [target, response] {
        if (!target)
            return;
        target->write(response);
        target->disconnectFromHost();
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}
