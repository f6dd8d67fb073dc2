/*
 * Fetches METAR, TAF, SIGMET/AIRMET, VATSIM network feed and event data over HTTP and answers
 * later calls from memory while the held data is younger than its lifetime; METARs alone are
 * requested on every call. Each fetchX coroutine downloads through fetch, which throws on a status
 * other than 200 or an oversized body, and decodes the JSON answers with json::decodeOffThread. It
 * catches any exception, logs it, turns it into pilot-facing failure text and still returns
 * whatever was held before. The getX, airport and route queries wrap these and drop the time and
 * failure. Feed refreshes are shared: while one runs, m_feedRefresh holds a promise that later
 * callers wait on.
 */
#include "data/services/vatsim_service.h"

#include "core/app_error.h"
#include "core/characters.h"
#include "core/clock.h"
#include "core/constants.h"
#include "core/debug_log.h"
#include "core/http_client.h"
#include "core/json_worker.h"
#include "core/network_failure.h"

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

// Normalises a station code for both request parameters and the TAF cache key, so " egll" and
// "EGLL" share one entry.
QString airportCode(const QString& code) {
    return code.trimmed().toUpper();
}

// Joins base and path by plain concatenation, so path must start with '/'. The query is attached
// only when items are given, which leaves the URL without a '?' otherwise.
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

// Hosts are normalised once here, so every later address call can append its path directly.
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
    // The comparison is strict: with tafLifetime of 120 s, a TAF stored 119999 ms ago is fresh and
    // one stored exactly 120000 ms ago is stale.
    return age >= 0 && age < std::chrono::duration_cast<std::chrono::milliseconds>(lifetime).count();
}

QCoro::Task<QByteArray> VatsimService::fetch(QUrl url, std::chrono::milliseconds timeout, qint64 maxBytes) {
    HttpHeaders noHeaders;
    const HttpResponse response = co_await m_http.get(std::move(url), std::move(noHeaders), timeout);
    if (response.statusCode != 200)
        throw NetworkError(NetworkFailure::serverError,
                           QStringLiteral("The server answered with status %1").arg(response.statusCode));
    // Prefers the raw bytes. When rawBody is empty, the text body is re-encoded as UTF-8, so an
    // empty answer yields an empty array rather than an error.
    QByteArray bytes = response.rawBody.isEmpty() ? response.body.toUtf8() : response.rawBody;
    // A body of exactly maxBytes passes, and one byte more throws. The check runs on a body that
    // has already been received in full.
    if (bytes.size() > maxBytes)
        throw NetworkError(NetworkFailure::unreadableAnswer,
                           QStringLiteral("The answer is too large (%1 bytes)").arg(bytes.size()));
    co_return bytes;
}

QCoro::Task<Fetched<std::optional<QString>>> VatsimService::fetchMetar(QString station) {
    station = airportCode(station);
    Fetched<std::optional<QString>> result;
    try {
        // METARs are not cached, so every call makes a request.
        QUrl url = address(m_hosts.metar, "/metar.php", {{"id", station}});
        const QByteArray body = co_await fetch(std::move(url), 10s, maxMetarBytes);
        const QString report = QString::fromUtf8(body).trimmed();
        // Stamped only once an answer arrived, so when an exception is thrown fetchedAt stays
        // invalid.
        result.fetchedAt = m_clock.nowUtc();
        // An empty answer is the service saying it has no report.
        if (report.isEmpty())
            co_return result;
        if (!isMetarReport(report)) {
            DebugLog::write("METAR fetch error: the answer is no report: " +
                            Characters::leftCodePoints(report, 80));
            // The time is cleared so that a rejected answer reads as a failed fetch, with no
            // report, rather than as a fresh one.
            result.fetchedAt = QDateTime();
            result.failure = notAMetarReason;
            co_return result;
        }
        result.value = report;
    } catch (const std::exception& error) {
        DebugLog::write("METAR fetch error: " + errorText(error));
        // The exception is mapped first to a network failure kind and then to display text, and
        // value stays empty.
        result.failure = pilotWordsOf(networkFailureOf(error));
    }
    co_return result;
}

QCoro::Task<std::optional<QString>> VatsimService::getMetar(QString station) {
    const Fetched<std::optional<QString>> metar = co_await fetchMetar(std::move(station));
    co_return metar.value;
}

QCoro::Task<Fetched<std::optional<TafData>>> VatsimService::fetchTaf(QString station) {
    station = airportCode(station);
    Fetched<std::optional<TafData>> result;
    const auto held = m_tafs.constFind(station);
    // A held TAF younger than tafLifetime answers without any request.
    if (held != m_tafs.cend() && isFresh(held->storedAt, tafLifetime)) {
        result.value = held->taf;
        result.fetchedAt = held->storedAt;
        co_return result;
    }
    try {
        QUrl url = address(m_hosts.aviationWeather, "/api/data/taf", {{"ids", station}, {"format", "json"}});
        QByteArray body = co_await fetch(std::move(url), 10s, maxDocumentBytes);
        std::function<TafData(const Json&)> read = &TafData::fromAnswer;
        const std::shared_ptr<const TafData> taf = co_await json::decodeOffThread(std::move(body), read);
        // insert replaces the station's older entry. It runs only after decoding has succeeded, so
        // a failed decode leaves the previous TAF in place.
        m_tafs.insert(station, HeldTaf{*taf, m_clock.nowUtc()});
    } catch (const std::exception& error) {
        DebugLog::write("TAF fetch error: " + errorText(error));
        result.failure = pilotWordsOf(networkFailureOf(error));
    }
    // Read back after the attempt. On success this is the new TAF. On failure it is the older one
    // still held, returned together with the failure text. With nothing held, value stays empty
    // and fetchedAt stays invalid.
    const auto kept = m_tafs.constFind(station);
    if (kept != m_tafs.cend()) {
        result.value = kept->taf;
        result.fetchedAt = kept->storedAt;
    }
    co_return result;
}

QCoro::Task<std::optional<TafData>> VatsimService::getTaf(QString station) {
    const Fetched<std::optional<TafData>> taf = co_await fetchTaf(std::move(station));
    co_return taf.value;
}

QCoro::Task<Fetched<QList<SigmetAirmetEntry>>> VatsimService::fetchSigmetAirmet() {
    Fetched<QList<SigmetAirmetEntry>> result;
    // Requests again only when no list is held or the held one is at least sigmetLifetime old.
    if (!(m_sigmets && isFresh(m_sigmetTime, sigmetLifetime))) {
        try {
            QUrl url = address(m_hosts.aviationWeather, "/api/data/airsigmet", {{"format", "json"}});
            QByteArray body = co_await fetch(std::move(url), 15s, maxDocumentBytes);
            std::function<QList<SigmetAirmetEntry>(const Json&)> read = &SigmetAirmetEntry::listFromAnswer;
            const std::shared_ptr<const QList<SigmetAirmetEntry>> list =
                co_await json::decodeOffThread(std::move(body), read);
            // List and time are replaced together, and only once decoding succeeds.
            m_sigmets = *list;
            m_sigmetTime = m_clock.nowUtc();
        } catch (const std::exception& error) {
            DebugLog::write("SIGMET/AIRMET fetch error: " + errorText(error));
            result.failure = pilotWordsOf(networkFailureOf(error));
        }
    }
    // After a failed refresh the previous list is still returned, with its own older time, next to
    // the failure.
    if (m_sigmets) {
        result.value = *m_sigmets;
        result.fetchedAt = m_sigmetTime;
    }
    co_return result;
}

QCoro::Task<QList<SigmetAirmetEntry>> VatsimService::getSigmetAirmet() {
    const Fetched<QList<SigmetAirmetEntry>> sigmets = co_await fetchSigmetAirmet();
    co_return sigmets.value;
}

QCoro::Task<Fetched<std::shared_ptr<const VatsimFeed>>> VatsimService::fetchFeed() {
    if (!(m_feed && isFresh(m_feedTime, feedLifetime))) {
        if (m_feedRefresh) {
            // A screen starts several queries at once; one download serves them all.
            QFuture<void> running = m_feedRefresh->future();
            // Once the running refresh finishes, the code below reports whatever it stored,
            // including its failure text.
            co_await running;
        } else {
            // The promise is started before it is published, so waiters get an unfinished future.
            // It is shared so that this coroutine keeps it alive after m_feedRefresh is reset.
            const auto refresh = std::make_shared<QPromise<void>>();
            refresh->start();
            m_feedRefresh = refresh;
            // Clears the last failure so that a successful refresh reports none. A failure
            // therefore lasts until the next refresh begins.
            m_feedFailure.reset();
            try {
                QUrl url = address(m_hosts.vatsimData, "/v3/vatsim-data.json");
                QByteArray body = co_await fetch(std::move(url), 15s, maxFeedBytes);
                std::function<VatsimFeed(const Json&)> read = &VatsimFeed::fromJson;
                std::shared_ptr<const VatsimFeed> feed =
                    co_await json::decodeOffThread(std::move(body), read);
                m_feed = std::move(feed);
                m_feedTime = m_clock.nowUtc();
            } catch (const std::exception& error) {
                DebugLog::write("VATSIM data fetch error: " + errorText(error));
                m_feedFailure = pilotWordsOf(networkFailureOf(error));
            }
            // Unregistered before finish releases the waiters, so a later call whose feed is stale
            // starts a new download instead of waiting on a finished one.
            m_feedRefresh.reset();
            refresh->finish();
        }
    }
    Fetched<std::shared_ptr<const VatsimFeed>> result;
    result.value = m_feed;
    // Invalid when no feed has ever been stored. After a failed refresh the old feed keeps its old
    // time.
    result.fetchedAt = m_feed ? m_feedTime : QDateTime();
    result.failure = m_feedFailure;
    co_return result;
}

QCoro::Task<std::shared_ptr<const VatsimFeed>> VatsimService::vatsimData() {
    const Fetched<std::shared_ptr<const VatsimFeed>> feed = co_await fetchFeed();
    co_return feed.value;
}

QCoro::Task<QList<VatsimController>> VatsimService::getAirportControllers(QString code,
                                                                          QStringList otherCodes) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    // With no feed ever received, the answer is an empty list. The code is normalised, but
    // otherCodes are passed on as given.
    co_return feed ? feed->airportControllers(airportCode(code), otherCodes) : QList<VatsimController>();
}

QCoro::Task<std::optional<VatsimAtis>> VatsimService::getAtis(QString code, QStringList otherCodes) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed ? feed->atis(airportCode(code), otherCodes) : std::nullopt;
}

QCoro::Task<AirportTraffic> VatsimService::getAirportTraffic(QString code) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed ? feed->airportTraffic(airportCode(code)) : AirportTraffic();
}

QCoro::Task<RouteControllers> VatsimService::getRouteControllers(QString departure, QString arrival,
                                                                 QStringList departureCodes,
                                                                 QStringList arrivalCodes) {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    co_return feed
        ? feed->routeControllers(airportCode(departure), airportCode(arrival), departureCodes, arrivalCodes)
        : RouteControllers();
}

QCoro::Task<std::optional<NetworkStats>> VatsimService::getNetworkStats() {
    const std::shared_ptr<const VatsimFeed> feed = co_await vatsimData();
    // Wraps the stats in an optional, so that a missing feed and a feed without traffic stay
    // distinguishable.
    co_return feed ? std::optional<NetworkStats>(feed->networkStats()) : std::nullopt;
}

QCoro::Task<Fetched<QList<VatsimEvent>>> VatsimService::fetchEvents() {
    Fetched<QList<VatsimEvent>> result;
    // Same caching as the advisories: refetch only when nothing is held or it is eventsLifetime
    // old.
    if (!(m_events && isFresh(m_eventsTime, eventsLifetime))) {
        try {
            QUrl url = address(m_hosts.events, "/api/v2/events/latest");
            QByteArray body = co_await fetch(std::move(url), 15s, maxDocumentBytes);
            std::function<QList<VatsimEvent>(const Json&)> read = &VatsimEvent::listFromAnswer;
            const std::shared_ptr<const QList<VatsimEvent>> events =
                co_await json::decodeOffThread(std::move(body), read);
            // The list and time change only after decoding succeeds, so a failure keeps the
            // previous events.
            m_events = *events;
            m_eventsTime = m_clock.nowUtc();
        } catch (const std::exception& error) {
            DebugLog::write("VATSIM events fetch error: " + errorText(error));
            result.failure = pilotWordsOf(networkFailureOf(error));
        }
    }
    if (m_events) {
        result.value = *m_events;
        result.fetchedAt = m_eventsTime;
    }
    co_return result;
}

QCoro::Task<QList<VatsimEvent>> VatsimService::getEvents() {
    const Fetched<QList<VatsimEvent>> events = co_await fetchEvents();
    co_return events.value;
}
