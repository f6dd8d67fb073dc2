// The network data feed as the program holds it: a generated feed of 1,500
// pilots, 300 controllers and 100 ATIS stations (about 6 MB) is parsed into a
// snapshot, the four airport queries and one route query are answered from
// it, and a refresh through the service is timed while a timer ticking every
// millisecond on the user-interface thread measures the longest stretch that
// thread was busy. Prints figures; asserts nothing.

#include "core/clock.h"
#include "core/http_client.h"
#include "data/services/vatsim_service.h"
#include "generated_feed.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int rounds = 7;

// Serves the feed from memory as the network client hands over a large
// answer (bytes, no text), so the user-interface thread does the same work as
// with a real answer.
class MemoryHttpClient : public HttpClient {
public:
    explicit MemoryHttpClient(QByteArray feed) : m_feed(std::move(feed)) {}
    QCoro::Task<HttpResponse> send(HttpRequest) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        co_return HttpResponse{200, {}, m_feed, "application/json"};
    }

private:
    QByteArray m_feed;
};

using stalls::median;

// The four airport queries and one route query; returns a count so the work
// cannot be left out.
qsizetype answerQueries(const VatsimFeed& feed) {
    qsizetype found = feed.airportControllers("EDDF").size();
    found += feed.atis("EGLL") ? 1 : 0;
    found += feed.airportTraffic("EDDF").flights.size();
    found += feed.networkStats().pilots;
    const RouteControllers route = feed.routeControllers("EDDF", "EGLL");
    return found + route.departure.size() + route.enroute.size() + route.arrival.size();
}

QCoro::Task<> run(QCoreApplication& app) {
    const QByteArray bytes = QByteArray::fromStdString(generatedfeed::feed().dump());
    std::printf("document: %.1f MB, 1500 pilots, 300 controllers, 100 ATIS\n", bytes.size() / 1e6);

    std::vector<double> parseMs, queryMs;
    qsizetype answers = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer elapsed;
        elapsed.start();
        const VatsimFeed feed = VatsimFeed::fromJson(json::parseBytes(bytes));
        parseMs.push_back(elapsed.nsecsElapsed() / 1e6);
        elapsed.restart();
        answers += answerQueries(feed);
        queryMs.push_back(elapsed.nsecsElapsed() / 1e6);
    }
    // The parts of a refresh that stay on the user-interface thread.
    std::vector<double> decodeMs, releaseMs;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer elapsed;
        elapsed.start();
        const QString text = decodeBody(bytes, "application/json");
        decodeMs.push_back(elapsed.nsecsElapsed() / 1e6);
        auto held = std::make_shared<const VatsimFeed>(VatsimFeed::fromJson(json::parseBytes(bytes)));
        elapsed.restart();
        held.reset();
        releaseMs.push_back(elapsed.nsecsElapsed() / 1e6);
        answers += text.size() > 0 ? 1 : 0;
    }
    std::printf(
        "kept off the UI thread: body text decoding %.1f ms, releasing the previous snapshot %.1f ms\n",
        median(decodeMs), median(releaseMs));
    const double parse = median(parseMs);
    const double queries = median(queryMs);
    std::printf("parse into a snapshot: %.1f ms (median of %d)\n", parse, rounds);
    std::printf(
        "4 airport queries + 1 route query on the snapshot: %.3f ms; parse and queries = %.3f x parse\n",
        queries, (parse + queries) / parse);

    const std::vector<double> idleMs = stalls::idleNoise(rounds, 300);

    MemoryHttpClient http(bytes);
    ManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(15, 0), Qt::UTC));
    VatsimService service(http, clock, VatsimService::Hosts{"https://data.test", {}, {}, {}});
    StallMeter meter;
    std::vector<double> refreshMs, stallMs;
    for (int round = 0; round < rounds; ++round) {
        clock.advance(30 * 1000);
        meter.start();
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        QElapsedTimer elapsed;
        elapsed.start();
        // Started together, as the airport search does; then the route query.
        QCoro::Task<QList<VatsimController>> controllersTask = service.getAirportControllers("EDDF");
        QCoro::Task<std::optional<VatsimAtis>> atisTask = service.getAtis("EGLL");
        QCoro::Task<AirportTraffic> trafficTask = service.getAirportTraffic("EDDF");
        QCoro::Task<std::optional<NetworkStats>> statsTask = service.getNetworkStats();
        const QList<VatsimController> controllers = co_await std::move(controllersTask);
        const std::optional<VatsimAtis> atis = co_await std::move(atisTask);
        const AirportTraffic traffic = co_await std::move(trafficTask);
        const std::optional<NetworkStats> stats = co_await std::move(statsTask);
        const RouteControllers route = co_await service.getRouteControllers("EDDF", "EGLL");
        refreshMs.push_back(elapsed.nsecsElapsed() / 1e6);
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        stallMs.push_back(meter.stop());
        answers += controllers.size() + traffic.flights.size() + (stats ? stats->pilots : 0) +
                   route.enroute.size() + (atis ? 1 : 0);
    }
    std::printf("refresh through the service with the four airport queries started together, then the route "
                "query: %.1f ms (median of %d)\n",
                median(refreshMs), rounds);
    stalls::printLine("during a feed refresh", stallMs, idleMs);
    std::printf("(%lld answers)\n", qlonglong(answers));
    app.quit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, [&app] { run(app); });
    return app.exec();
}
