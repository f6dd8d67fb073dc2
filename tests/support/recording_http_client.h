#pragma once

#include "core/http_client.h"

#include <QList>

// The real client, noting each request as it was handed over (with its time
// limit, which the wire never shows).
class RecordingHttpClient : public HttpClient {
public:
    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        m_sent.append(request);
        co_return co_await m_network.send(std::move(request));
    }

    const QList<HttpRequest>& sent() const { return m_sent; }

private:
    NetworkHttpClient m_network;
    QList<HttpRequest> m_sent;
};
