/*
 * Turns the optional current flight into quick-pick rows: departure, destination, and the
 * alternate only when its code is non-empty. Without a flight, or with one that is not set, the
 * list is empty.
 */
#include "screens/flight/flight_picks.h"

namespace {

FlightPickRow pick(const QString& role, const QString& icao, const QString& routeText) {
    FlightPickRow row;
    row.role = role;
    row.icao = icao;
    row.label = role + QLatin1Char(' ') + icao;
    row.routeText = routeText;
    // A starting role only; the menu replaces it with the role derived from the airport's known
    // category.
    row.categoryRole = QStringLiteral("secondaryText");
    return row;
}

} // namespace

QList<FlightPickRow> flightPicks(const std::optional<CurrentFlight>& flight) {
    if (!flight || !flight->isSet())
        return {};
    QList<FlightPickRow> rows{
        pick(QStringLiteral("DEP"), flight->departure, flight->departure),
        pick(QStringLiteral("DEST"), flight->destination, QStringLiteral("→ ") + flight->destination)};
    if (!flight->alternate.isEmpty())
        rows.append(pick(QStringLiteral("ALTN"), flight->alternate,
                         QLatin1Char('(') + flight->alternate + QLatin1Char(')')));
    return rows;
}
