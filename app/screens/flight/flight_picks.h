#pragma once

#include "data/flight/current_flight.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One airport of the current flight as a quick pick: "DEP EDDF". The menu's
// flight strip adds the flight category of its latest METAR.
struct FlightPickRow {
    Q_GADGET
    Q_CLASSINFO("key", "role")
    Q_PROPERTY(QString role MEMBER role)
    Q_PROPERTY(QString icao MEMBER icao)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString routeText MEMBER routeText)
    Q_PROPERTY(QString categoryText MEMBER categoryText)
    Q_PROPERTY(QString categoryRole MEMBER categoryRole)

public:
    QString role; // "DEP", "DEST", "ALTN"
    QString icao;
    QString label;        // "DEP EDDF"
    QString routeText;    // as the route reads: "EDDF", "→ EGLL", "(EGKK)"
    QString categoryText; // "VFR" …; empty while unknown
    QString categoryRole; // palette role of the category
    bool operator==(const FlightPickRow&) const = default;
};

// Departure, destination and alternate (when there is one), in that order;
// none without a flight.
QList<FlightPickRow> flightPicks(const std::optional<CurrentFlight>& flight);
