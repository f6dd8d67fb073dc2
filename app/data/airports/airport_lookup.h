#pragma once

#include "data/airports/airport_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class AirportDatabase;

// The airport database's queries for the user-interface thread: each runs on
// a worker thread (the first one also opens the file there), so no screen
// waits for the disk. Answers are those of AirportDatabase: nothing when the
// file is not available.
class AirportLookup {
public:
    explicit AirportLookup(AirportDatabase& database) : m_database(database) {}

    AirportDatabase& database() const { return m_database; }

    QCoro::Task<bool> available();
    QCoro::Task<std::optional<Airport>> airport(QString ident);
    QCoro::Task<std::optional<Airport>> airportByCode(QString code);
    QCoro::Task<QList<NearbyAirport>> nearest(GeoPosition position, int count, AirportFilter filter = {});
    QCoro::Task<QList<Airport>> withPrefix(QString prefix, int limit);

private:
    AirportDatabase& m_database;
};
