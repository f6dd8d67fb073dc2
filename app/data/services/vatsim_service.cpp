#include "data/services/vatsim_service.h"

#include "core/app_error.h"
#include "core/clock.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/http_client.h"
#include "core/json_worker.h"

#include <QCoro/QCoroFuture>

#include <QUrlQuery>
#include <utility>

using namespace std::chrono_literals;

// Held answers are handed out with std::as_const: QCoro moves from a
// non-const lvalue given to co_return, which would empty the cache.

namespace {

// Largest answers read: the network feed is a few megabytes; the weather and
// events documents are far smaller. Anything beyond is refused unread.
constexpr qint64 maxFeedBytes = 32ll * 1024 * 1024;
constexpr qint64 maxDocumentBytes = 8ll * 1024 * 1024;
constexpr qint64 maxMetarBytes = 64ll * 1024;

QString withoutTrailingSlash(QString address) {
    while (address.endsWith('/'))
        address.chop(1);
    return address;
}

QString airportCode(const QString& code) {
    return code.trimmed().toUpper();
}

QUrl address(const QString& base, const QString& path, const QList<QPair<QString, QString>>& query = {}) {
    QUrl url(base + path);
    if (!query.isEmpty()) {
        QUrlQuery items;
        items.setQueryItems(query);
        url.setQuery(items);
    }
    return url;
}

} // namespace

VatsimService::VatsimService(HttpClient& http, Clock& clock, Hosts hosts)
    : m_http(http),
      m_clock(clock), m_hosts{withoutTrailingSlash(hosts.vatsimData), withoutTrailingSlash(hosts.metar),
                              withoutTrailingSlash(hosts.aviationWeather),
                              withoutTrailingSlash(hosts.events)} {}

// A time in the future (the clock was set back) does not count as fresh.
bool VatsimService::isFresh(const QDateTime& storedAt, std::chrono::seconds lifetime) const {
    if (!storedAt.isValid())
        return false;
    const qint64 age = storedAt.msecsTo(m_clock.nowUtc());
    return age >= 0 && age < std::chrono::duration_cast<std::chrono::milliseconds>(lifetime).count();
}

QCoro::Task<std::optional<QByteArray>> VatsimService::fetch(QUrl url, std::chrono::milliseconds timeout,
                                                            qint64 maxBytes) {
    HttpHeaders noHeaders;
    const HttpResponse response = co_await m_http.get(std::move(url), std::move(noHeaders), timeout);
    if (response.statusCode != 200)
        co_return std::nullopt;
    QByteArray bytes = response.rawBody.isEmpty() ? response.body.toUtf8() : response.rawBody;
    if (bytes.size() > maxBytes)
        throw AppError(QStringLiteral("The answer is too large (%1 bytes)").arg(bytes.size()));
    co_return bytes;
}

QCoro::Task<std::optional<QString>> VatsimService::getMetar(QString station) {
    station = airportCode(station);
    try {
        QUrl url = address(m_hosts.metar, "/metar.php", {{"id", station}});
        const std::optional<QByteArray> body = co_await fetch(std::move(url), 10s, maxMetarBytes);
        if (!body)
            co_return std::nullopt;
        const QString report = QString::fromUtf8(*body).trimmed();
        if (report.isEmpty())
            co_return std::nullopt;
        co_return report;
    } catch (const std::exception& error) {
        DebugLog::write("METAR fetch error: " + errorText(error));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<TafData>> VatsimService::getTaf(QString station) {
    station = airportCode(station);
    const auto held = m_tafs.constFind(station);
    if (held != m_tafs.cend() && isFresh(held->storedAt, tafLifetime))
        co_return held->taf;
    try {
        QUrl url = address(m_hosts.aviationWeather, "/api/data/taf", {{"ids", station}, {"format", "json"}});
        std::optional<QByteArray> body = co_await fetch(std::move(url), 10s, maxDocumentBytes);
        if (body) {
            std::function<TafData(const Json&)> read = &TafData::fromAnswer;
            const std::shared_ptr<const TafData> taf = co_await json::decodeOffThread(std::move(*body), read);
            m_tafs.insert(station, HeldTaf{*taf, m_clock.nowUtc()});
            co_return *taf;
        }
    } catch (const std::exception& error) {
        DebugLog::write("TAF fetch error: " + errorText(error));
    }
    const auto stale = m_tafs.constFind(station);
    if (stale != m_tafs.cend())
        co_return stale->taf;
    co_return std::nullopt;
}

QCoro::Task<QList<SigmetAirmetEntry>> VatsimService::getSigmetAirmet() {
    if (m_sigmets && isFresh(m_sigmetTime, sigmetLifetime))
        co_return std::as_const(*m_sigmets);
    try {
        QUrl url = address(m_hosts.aviationWeather, "/api/data/airsigmet", {{"format", "json"}});
        std::optional<QByteArray> body = co_await fetch(std::move(url), 15s, maxDocumentBytes);
        if (body) {
            std::function<QList<SigmetAirmetEntry>(const Json&)> read = &SigmetAirmetEntry::listFromAnswer;
            const std::shared_ptr<const QList<SigmetAirmetEntry>> list =
                co_await json::decodeOffThread(std::move(*body), read);
            m_sigmets = *list;
            m_sigmetTime = m_clock.nowUtc();
            co_return *list;
        }
    } catch (const std::exception& error) {
        DebugLog::write("SIGMET/AIRMET fetch error: " + errorText(error));
    }
    co_return m_sigmets.value_or(QList<SigmetAirmetEntry>());
}

QCoro::Task<std::shared_ptr<const VatsimFeed>> VatsimService::vatsimData() {
    if (m_feed && isFresh(m_feedTime, feedLifetime))
        co_return std::as_const(m_feed);
    // A screen starts several queries at once; one download serves them all.
    if (m_feedRefresh) {
        QFuture<void> running = m_feedRefresh->future();
        co_await running;
        co_return std::as_const(m_feed);
    }
    const auto refresh = std::make_shared<QPromise<void>>();
    refresh->start();
    m_feedRefresh = refresh;
    try {
        QUrl url = address(m_hosts.vatsimData, "/v3/vatsim-data.json");
        std::optional<QByteArray> body = co_await fetch(std::move(url), 15s, maxFeedBytes);
        if (body) {
            std::function<VatsimFeed(const Json&)> read = &VatsimFeed::fromJson;
            std::shared_ptr<const VatsimFeed> feed = co_await json::decodeOffThread(std::move(*body), read);
            m_feed = std::move(feed);
            m_feedTime = m_clock.nowUtc();
        }
    } catch (const std::exception& error) {
        DebugLog::write("VATSIM data fetch error: " + errorText(error));
    }
    m_feedRefresh.reset();
    refresh->finish();
    co_return std::as_const(m_feed);
}

QCoro::Task<QList<VatsimController>> VatsimService::getAirportControllers(QString code) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed ? feed->airportControllers(airportCode(code)) : QList<VatsimController>();
}

QCoro::Task<std::optional<VatsimAtis>> VatsimService::getAtis(QString code) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed ? feed->atis(airportCode(code)) : std::nullopt;
}

QCoro::Task<AirportTraffic> VatsimService::getAirportTraffic(QString code) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed ? feed->airportTraffic(airportCode(code)) : AirportTraffic();
}

QCoro::Task<RouteControllers> VatsimService::getRouteControllers(QString departure, QString arrival) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed ? feed->routeControllers(airportCode(departure), airportCode(arrival))
                   : RouteControllers();
}

QCoro::Task<std::optional<NetworkStats>> VatsimService::getNetworkStats() {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed ? std::optional<NetworkStats>(feed->networkStats()) : std::nullopt;
}

QCoro::Task<QList<VatsimEvent>> VatsimService::getEvents() {
    if (m_events && isFresh(m_eventsTime, eventsLifetime))
        co_return std::as_const(*m_events);
    try {
        QUrl url = address(m_hosts.events, "/api/v2/events/latest");
        std::optional<QByteArray> body = co_await fetch(std::move(url), 15s, maxDocumentBytes);
        if (body) {
            std::function<QList<VatsimEvent>(const Json&)> read = &VatsimEvent::listFromAnswer;
            const std::shared_ptr<const QList<VatsimEvent>> events =
                co_await json::decodeOffThread(std::move(*body), read);
            m_events = *events;
            m_eventsTime = m_clock.nowUtc();
            co_return *events;
        }
    } catch (const std::exception& error) {
        DebugLog::write("VATSIM events fetch error: " + errorText(error));
    }
    co_return m_events.value_or(QList<VatsimEvent>());
}
