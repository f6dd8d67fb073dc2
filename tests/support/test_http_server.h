#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

class QTcpServer;
class QTcpSocket;

// An HTTP/1.1 server on 127.0.0.1 inside the test process. It answers each
// method and path with a canned reply, records every request it receives, and
// can hold a reply back or leave the client hanging to provoke time-outs.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        // Stall: the status line, the headers and half the body, then silence;
        // CutOff: the same, then the connection closes.
        enum class Mode { Answer, Hang, Close, Stall, CutOff };
        int status = 200;
        QByteArray body;
        Headers headers = {{"Content-Type", "application/json"}};
        int delayMs = 0;
        Mode mode = Mode::Answer;

        static Reply json(int status, const QByteArray& body) { return Reply{status, body}; }
        static Reply hang() { return Reply{0, {}, {}, 0, Mode::Hang}; }
        static Reply closeConnection() { return Reply{0, {}, {}, 0, Mode::Close}; }
        static Reply stallMidBody(const QByteArray& body) {
            return Reply{200, body, {{"Content-Type", "application/json"}}, 0, Mode::Stall};
        }
        static Reply cutOffMidBody(const QByteArray& body) {
            return Reply{200, body, {{"Content-Type", "application/json"}}, 0, Mode::CutOff};
        }
    };

    struct Request {
        QByteArray method;
        QString path;     // without the query
        QString rawQuery; // as sent, still percent-encoded
        QUrlQuery query() const { return QUrlQuery(rawQuery); }
        Headers headers; // in the order received
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
        QList<QByteArray> headerNames() const;
    };

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    QUrl baseUrl() const;
    quint16 port() const;

    // The reply for a method and path; replaces an earlier one. Unknown routes get 404.
    void setReply(const QByteArray& method, const QString& path, const Reply& reply);
    // Replies used once each, in order, before the standing reply of the route.
    void queueReply(const QByteArray& method, const QString& path, const Reply& reply);

    const QList<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived();

private:
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Request& request);

    QTcpServer* m_server;
    QHash<QString, Reply> m_replies;
    QHash<QString, QList<Reply>> m_queued;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
