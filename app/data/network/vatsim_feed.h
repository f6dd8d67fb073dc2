#pragma once

#include "core/json.h"
#include "data/network/vatsim_records.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// One received network data feed, read once into plain records and indexed by
// what the airport queries look up. Immutable after reading, so it can be
// built on a worker thread and queried from any thread.
class VatsimFeed {
public:
    // Reads the feed document; raises AppError when it is no object or an
    // entry holds a value of the wrong type.
    static VatsimFeed fromJson(const Json& feed);

    // True when the callsign's part before its first "_" is the code, or one
    // of the airport's other codes.
    static bool matchesAirport(const QString& callsign, const QString& code,
                               const QStringList& otherCodes = {});

    // Codes are used as given: callers pass them trimmed and in capitals.
    // `otherCodes` are the airport's IATA and local codes (from the airport
    // file): US controllers sign on with them (ORD_TWR for KORD). A callsign
    // is the airport's when it begins with the ICAO code, or when its part
    // before the first "_" is one of the other codes exactly.
    QList<VatsimController> airportControllers(const QString& code, const QStringList& otherCodes = {}) const;
    std::optional<VatsimAtis> atis(const QString& code, const QStringList& otherCodes = {}) const;
    AirportTraffic airportTraffic(const QString& code) const;
    RouteControllers routeControllers(const QString& departure, const QString& arrival,
                                      const QStringList& departureCodes = {},
                                      const QStringList& arrivalCodes = {}) const;
    NetworkStats networkStats() const;
    // Every pilot of the feed, in feed order.
    const std::vector<VatsimPilot>& pilots() const { return m_pilots; }

private:
    // Callsigns in sorted order with the entry's feed position, for prefix look-ups.
    using CallsignIndex = std::vector<std::pair<QString, int>>;

    // Feed positions of the entries whose callsign begins with the code, in feed order.
    static std::vector<int> withPrefix(const CallsignIndex& index, const QString& code);
    // Those of the airport: beginning with the code, or signed on with one of
    // the other codes; in feed order.
    static std::vector<int> ofAirport(const CallsignIndex& index, const QString& code,
                                      const QStringList& otherCodes);
    static CallsignIndex indexOf(const std::vector<QString>& callsigns);

    std::vector<VatsimController> m_controllers;
    std::vector<VatsimAtis> m_atis;
    std::vector<VatsimPilot> m_pilots;
    CallsignIndex m_controllersByCallsign;
    CallsignIndex m_atisByCallsign;
    // Of the pilots with a flight plan.
    QHash<QString, std::vector<int>> m_pilotsByDeparture;
    QHash<QString, std::vector<int>> m_pilotsByArrival;
};
