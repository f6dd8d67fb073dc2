#pragma once

#include "data/airports/airport_records.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

// The airport file shipped with the app, read-only. Nothing is opened until the
// first query (or available()), so building one costs nothing at start-up.
// Queries may come from any thread; they take turns on one connection.
//
// A file that is missing, is no airport file of this layout, or turns out
// damaged leaves the database unavailable: one log line says why, and every
// query answers nothing.
class AirportDatabase {
public:
    // The layout version the file must carry (its user_version).
    static constexpr int formatVersion = 1;
    // What a picker shows in place of airports when the file is not available.
    static inline const QString notAvailableText = QStringLiteral("AIRPORT DATA NOT AVAILABLE");

    explicit AirportDatabase(QString filePath);
    ~AirportDatabase();
    AirportDatabase(const AirportDatabase&) = delete;
    AirportDatabase& operator=(const AirportDatabase&) = delete;

    // The installed file beside the program's data, else the one of the build tree.
    static QString defaultFilePath();

    const QString& filePath() const { return m_filePath; }
    // Opens the file when that has not been tried yet.
    bool available() const;

    // Codes are trimmed and put in capitals first.
    // The airport with this ident, with its runways, their ends and its frequencies.
    std::optional<Airport> airport(const QString& ident) const;
    // By ident first, then by IATA code, then by local code; with runways and
    // frequencies. "ORD" finds KORD.
    std::optional<Airport> airportByCode(const QString& code) const;
    // The `count` airports nearest to the position that the filter accepts,
    // nearest first, without runways.
    QList<NearbyAirport> nearest(const GeoPosition& position, int count,
                                 const AirportFilter& filter = {}) const;
    // Airports whose ident begins with the prefix, in ident order, at most
    // `limit`, without runways. An empty prefix finds nothing.
    QList<Airport> withPrefix(const QString& prefix, int limit) const;

private:
    struct Connection;

    bool open() const;
    void fail(const QString& reason) const;
    std::optional<Airport> complete(std::optional<Airport> airport, qint64 id) const;

    QString m_filePath;
    mutable std::mutex m_mutex;
    mutable bool m_tried = false;
    mutable bool m_failed = false;
    mutable std::unique_ptr<Connection> m_connection;
};
