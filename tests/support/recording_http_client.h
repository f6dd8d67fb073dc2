#pragma once

#include "core/http_client.h"

#include <QList>
#include <QScopeGuard>

// The real client, noting each request as it was handed over (with its time
// limit, which the wire never shows).
class RecordingHttpClient : public HttpClient {
public:
    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        m_sent.append(request);
        ++m_inFlight;
        const auto finished = qScopeGuard([this] { --m_inFlight; });
        co_return co_await m_network.send(std::move(request));
    }

    const QList<HttpRequest>& sent() const { return m_sent; }
    // Requests handed over whose answer has not come back yet.
    int inFlight() const { return m_inFlight; }

private:
    NetworkHttpClient m_network;
    QList<HttpRequest> m_sent;
    int m_inFlight = 0;
};
