/*
 * Helpers for the airport records: the extra codes an airport is known by, the runway owning a
 * named end, the type filter of nearest searches, and the great-circle distance between two
 * positions.
 */
#include "data/airports/airport_records.h"

#include <cmath>
#include <numbers>

// The IATA code comes before the local code; empty codes, codes equal to the ident and repeats are
// skipped, so KORD with IATA "ORD" and local "ORD" gives just ["ORD"].
QStringList Airport::otherCodes() const {
    QStringList codes;
    for (const QString& code : {iataCode, localCode})
        if (!code.isEmpty() && code != ident && !codes.contains(code))
            codes.append(code);
    return codes;
}

// The first runway holding a matching end wins; the pointer points into runways and stays valid
// only while that list is not changed.
const Runway* Airport::runwayOf(const QString& endIdent) const {
    for (const Runway& runway : runways)
        for (const RunwayEnd& end : runway.ends)
            if (end.ident == endIdent)
                return &runway;
    return nullptr;
}

bool AirportFilter::accepts(AirportType type) const {
    switch (type) {
    case AirportType::closed:
        return includeClosed;
    case AirportType::heliport:
        return includeHeliports;
    case AirportType::seaplaneBase:
        return includeSeaplaneBases;
    case AirportType::balloonport:
        return includeBalloonports;
    // Large, medium and small airports are always accepted.
    default:
        return true;
    }
}

double distanceNm(const GeoPosition& a, const GeoPosition& b) {
    constexpr double earthRadiusNm = 3440.065;
    constexpr double radians = std::numbers::pi / 180.0;
    const double dLat = (b.latitude - a.latitude) * radians;
    const double dLon = (b.longitude - a.longitude) * radians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * radians) *
                                                                   std::cos(b.latitude * radians) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Haversine: h is the squared half-chord; min() keeps rounding above 1 away from asin. One
    // degree of latitude gives 3440.065 × π/180 ≈ 60.04 nm.
    return 2 * earthRadiusNm * std::asin(std::min(1.0, std::sqrt(h)));
}
