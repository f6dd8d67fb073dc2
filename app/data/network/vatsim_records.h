#pragma once

#include <QList>
#include <QString>
#include <optional>

// A controller or, with facility −1, an ATIS station.
struct VatsimController {
    static constexpr int atisFacility = -1;

    QString callsign;
    QString frequency;
    QString name;
    int facility = 0;

    // "ATIS", "OBS", "FSS", "DEL", "GND", "TWR", "APP", "CTR" or "UNK".
    static QString facilityLabel(int facility);
    QString facilityLabel() const { return facilityLabel(facility); }
};

struct VatsimAtis {
    QString callsign;
    QString frequency;
    QString atisText; // the lines joined with single spaces
    QString name;
};

// A point on the earth, degrees north and east.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPosition&) const = default;
};

enum class FlightRules { unknown, instrument, visual };

// One pilot connected to the network, as the feed last reported it. The
// route fields are empty when the pilot filed no flight plan.
struct VatsimPilot {
    QString callsign;
    std::optional<GeoPosition> position; // none when the feed gave none
    double altitudeFeet = 0;             // as sent: below zero with a bad pressure setting
    double groundSpeedKnots = 0;
    int headingDegrees = 0; // true
    bool hasFlightPlan = false;
    QString departure;
    QString arrival;
    QString aircraft; // short ICAO type; "????" for a plan without one
    FlightRules flightRules = FlightRules::unknown;
};

// A departure from or an arrival at one airport.
struct AirportFlight {
    QString callsign;
    bool isDeparture = true;
    QString aircraft;
    QString otherAirport; // the destination of a departure, the origin of an arrival
    double altitudeFeet = 0;
    double groundSpeedKnots = 0;

    QString directionLabel() const { return isDeparture ? QStringLiteral("DEP") : QStringLiteral("ARR"); }
};

// Departures and arrivals of one airport, in feed order.
struct AirportTraffic {
    int departures = 0;
    int arrivals = 0;
    QList<AirportFlight> flights;
};

struct RouteControllers {
    QList<VatsimController> departure;
    QList<VatsimController> enroute;
    QList<VatsimController> arrival;
};

// How many pilots, controllers and ATIS stations the feed lists.
struct NetworkStats {
    int pilots = 0;
    int controllers = 0;
    int atis = 0;
    bool operator==(const NetworkStats&) const = default;
};
