#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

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

// Departures and arrivals of one airport. Each flight is a map with the keys
// "callsign", "type" ("DEP" or "ARR"), "aircraft", "destination" (departures)
// or "origin" (arrivals), "altitude" and "groundspeed" (numbers as sent).
struct AirportTraffic {
    int departures = 0;
    int arrivals = 0;
    QList<QVariantMap> flights;
};

struct RouteControllers {
    QList<VatsimController> departure;
    QList<VatsimController> enroute;
    QList<VatsimController> arrival;
};

// "pilots", "controllers" and "atis" counts; empty when no feed is held.
using NetworkStats = QMap<QString, int>;
