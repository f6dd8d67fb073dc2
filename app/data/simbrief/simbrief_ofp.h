#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

// The summary of an operational flight plan, as display-ready texts. Every
// field is always set: a value the plan omits is the empty text (or the bare
// "FL" and " NM" of the flight level and the distance).
struct SimbriefOFP {
    QString originIcao;
    QString originName;
    QString destinationIcao;
    QString destinationName;
    QString route;
    QString aircraftIcao;
    QString flightLevel; // "FL350"; see flightLevelOf
    QString distance;    // the route distance + " NM"
    QString ete;         // time en route, "7H03M"
    QString blockFuel;
    QString tripFuel;
    QString reserveFuel;
    QString taxiFuel;
    QString zeroFuelWeight;
    QString takeoffWeight;
    QString landingWeight;
    QString payload;
    QString costIndex;
    QString icaoAirline;
    QString flightNumber;
    QString fuelUnits;   // "KG" or "LBS"
    QString weightUnits; // the same as fuelUnits

    // Airline code and flight number joined, or "N/A" when that is blank.
    QString callsign() const;

    // Reads the fetcher's answer. Plans differ a lot in what they carry, so
    // nothing here throws: a missing, null or non-object section reads as an
    // empty one, and a value that is neither text nor a number reads as
    // missing. Such values are named in `ignored` ("general.costindex
    // (object)") when it is given, for the log.
    static SimbriefOFP fromJson(const Json& answer, QStringList* ignored = nullptr);

    // "FL" and the initial altitude: the fetcher sends feet (35000 gives
    // FL350, 5000 gives FL050); a value below 1000 is taken for a level and
    // shown as sent, as is anything that is no figure.
    static QString flightLevelOf(const QString& initialAltitude);

    // "7H03M" for 25380 seconds; empty unless the text is a positive whole number.
    static QString timeEnroute(const QString& seconds);
};
