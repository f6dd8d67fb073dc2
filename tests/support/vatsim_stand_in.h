#pragma once

#include "core/http_client.h"
#include "data/services/vatsim_service.h"
#include "screen_harness.h"
#include "test_http_server.h"

#include <QFile>
#include <QString>
#include <QTest>
#include <memory>

// A local stand-in for the four weather and network services, with a
// VatsimService that talks to it and reads the harness's clock; the harness's
// screens use it. Routes answer 404 until a test sets them.
struct VatsimStandIn {
    static constexpr const char* metarPath = "/metar.php";
    static constexpr const char* tafPath = "/api/data/taf";
    static constexpr const char* sigmetPath = "/api/data/airsigmet";
    static constexpr const char* feedPath = "/v3/vatsim-data.json";
    static constexpr const char* eventsPath = "/api/v2/events/latest";

    TestHttpServer server;
    std::unique_ptr<VatsimService> service;

    explicit VatsimStandIn(ScreenHarness& harness) {
        const QString base = server.baseUrl().toString();
        service = std::make_unique<VatsimService>(testHttpClient(), harness.clock(),
                                                  VatsimService::Hosts{base, base, base, base});
        harness.services().vatsim = service.get();
    }

    // Lets answers still on their way land while the service exists: a
    // screen may start a load as it opens.
    ~VatsimStandIn() { QTest::qWait(100); }

    // A file of tests/data, e.g. "weather/taf_text_times.json".
    static QByteArray fixture(const QString& name) {
        QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/") + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(name));
        return file.readAll();
    }

    void answer(const char* path, const QByteArray& body, int delayMs = 0) {
        TestHttpServer::Reply reply = TestHttpServer::Reply::json(200, body);
        reply.delayMs = delayMs;
        server.setReply("GET", QString::fromLatin1(path), reply);
    }

    // The path answers with an error status from now on.
    void fail(const char* path, int status = 503) {
        server.setReply("GET", QString::fromLatin1(path), TestHttpServer::Reply::json(status, "{}"));
    }

    int requests(const char* path) const {
        int count = 0;
        for (const TestHttpServer::Request& request : server.requests())
            count += request.path == QLatin1String(path);
        return count;
    }

    // The query of the latest request for a path.
    QString lastQuery(const char* path) const {
        QString query;
        for (const TestHttpServer::Request& request : server.requests())
            if (request.path == QLatin1String(path))
                query = QUrl::fromPercentEncoding(request.rawQuery.toLatin1());
        return query;
    }
};
