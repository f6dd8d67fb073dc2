#pragma once

#include "data/network/vatsim_event.h"
#include "data/network/vatsim_feed.h"
#include "data/network/vatsim_records.h"
#include "data/services/fetched.h"
#include "data/weather/metar.h"
#include "data/weather/sigmet.h"
#include "data/weather/taf.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPromise>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class Clock;
class HttpClient;

// Weather and VATSIM network data for display. Every operation absorbs its
// failures: it logs them and answers with held data, nothing or an empty
// result. Answers are decoded off the user-interface thread; the network feed
// is kept as an immutable snapshot that the airport and route queries read.
class VatsimService {
public:
    // Base addresses of the four outside services.
    struct Hosts {
        QString vatsimData;
        QString metar;
        QString aviationWeather;
        QString events;
    };

    static constexpr std::chrono::seconds feedLifetime{30};
    static constexpr std::chrono::seconds tafLifetime{120};
    static constexpr std::chrono::seconds sigmetLifetime{300};
    static constexpr std::chrono::seconds eventsLifetime{300};

    VatsimService(HttpClient& http, Clock& clock, Hosts hosts);

    static MetarData decodeMetar(const QString& raw) { return ::decodeMetar(raw); }
    static bool matchesAirport(const QString& callsign, const QString& code) {
        return VatsimFeed::matchesAirport(callsign, code);
    }

    // What a failed METAR fetch says when the answer was something else
    // (an error page sent with status 200, a captive portal's sign-in page).
    static inline const QString notAMetarReason =
        QStringLiteral("THE WEATHER SERVICE SENT SOMETHING THAT IS NOT A METAR");

    // The data with when it was fetched and, when the latest attempt failed,
    // why. A failure keeps what is held: a TAF, the advisories, the feed
    // and the events come back as held from before, with their own time.
    QCoro::Task<Fetched<std::optional<QString>>> fetchMetar(QString station);
    QCoro::Task<Fetched<std::optional<TafData>>> fetchTaf(QString station);
    QCoro::Task<Fetched<QList<SigmetAirmetEntry>>> fetchSigmetAirmet();
    QCoro::Task<Fetched<std::shared_ptr<const VatsimFeed>>> fetchFeed();
    QCoro::Task<Fetched<QList<VatsimEvent>>> fetchEvents();

    // The same, the data alone.
    QCoro::Task<std::optional<QString>> getMetar(QString station);
    QCoro::Task<std::optional<TafData>> getTaf(QString station);
    QCoro::Task<QList<SigmetAirmetEntry>> getSigmetAirmet();

    // `otherCodes`: the airport's IATA and local codes from the airport file
    // (Airport::otherCodes), which US controllers sign on with.
    QCoro::Task<QList<VatsimController>> getAirportControllers(QString code, QStringList otherCodes = {});
    QCoro::Task<std::optional<VatsimAtis>> getAtis(QString code, QStringList otherCodes = {});
    QCoro::Task<AirportTraffic> getAirportTraffic(QString code);
    QCoro::Task<RouteControllers> getRouteControllers(QString departure, QString arrival,
                                                      QStringList departureCodes = {},
                                                      QStringList arrivalCodes = {});
    // None when no feed is held.
    QCoro::Task<std::optional<NetworkStats>> getNetworkStats();
    // The held feed, fetched again once it is 30 s old; none when no feed was
    // ever received. Callers that arrive while a fetch runs wait for it
    // instead of starting their own.
    QCoro::Task<std::shared_ptr<const VatsimFeed>> vatsimData();

    QCoro::Task<QList<VatsimEvent>> getEvents();

private:
    struct HeldTaf {
        TafData taf;
        QDateTime storedAt;
    };

    bool isFresh(const QDateTime& storedAt, std::chrono::seconds lifetime) const;
    // GETs a document of at most maxBytes. No answer, a status other than 200
    // and an oversized answer raise NetworkError.
    QCoro::Task<QByteArray> fetch(QUrl url, std::chrono::milliseconds timeout, qint64 maxBytes);

    HttpClient& m_http;
    Clock& m_clock;
    Hosts m_hosts;

    std::shared_ptr<const VatsimFeed> m_feed;
    QDateTime m_feedTime;
    std::shared_ptr<QPromise<void>> m_feedRefresh; // the fetch under way, if any
    std::optional<QString> m_feedFailure;          // why the latest fetch failed
    QHash<QString, HeldTaf> m_tafs;
    std::optional<QList<SigmetAirmetEntry>> m_sigmets;
    QDateTime m_sigmetTime;
    std::optional<QList<VatsimEvent>> m_events;
    QDateTime m_eventsTime;
};
