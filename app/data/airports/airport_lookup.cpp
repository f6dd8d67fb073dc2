/*
 * Each AirportLookup query wraps one AirportDatabase call in a std::function and hands it to
 * onWorker, which starts it on QtConcurrent's global thread pool and suspends the calling
 * coroutine until the QFuture finishes. The lambdas capture the database by reference and every
 * argument by value, so the worker reads its own copies while the database must stay alive until
 * each awaited task completes.
 */
#include "data/airports/airport_lookup.h"

#include "data/airports/airport_database.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>

namespace {

// The database answers every query without raising, so the worker's result
// is all there is to wait for.
template <typename Result> QCoro::Task<Result> onWorker(std::function<Result()> query) {
    // The query is moved into the run, so the worker holds the only copy of the lambda and its
    // captured arguments.
    QFuture<Result> running = QtConcurrent::run(std::move(query));
    co_return co_await running;
}

} // namespace

QCoro::Task<bool> AirportLookup::available() {
    // A local reference is captured rather than this, so the worker depends only on the database
    // and not on this AirportLookup object.
    AirportDatabase& database = m_database;
    std::function<bool()> query = [&database] { return database.available(); };
    co_return co_await onWorker(std::move(query));
}

QCoro::Task<std::optional<Airport>> AirportLookup::airport(QString ident) {
    AirportDatabase& database = m_database;
    std::function<std::optional<Airport>()> query = [&database, ident] { return database.airport(ident); };
    co_return co_await onWorker(std::move(query));
}

QCoro::Task<std::optional<Airport>> AirportLookup::airportByCode(QString code) {
    AirportDatabase& database = m_database;
    std::function<std::optional<Airport>()> query = [&database, code] {
        return database.airportByCode(code);
    };
    co_return co_await onWorker(std::move(query));
}

QCoro::Task<QList<NearbyAirport>> AirportLookup::nearest(GeoPosition position, int count,
                                                         AirportFilter filter) {
    AirportDatabase& database = m_database;
    std::function<QList<NearbyAirport>()> query = [&database, position, count, filter] {
        return database.nearest(position, count, filter);
    };
    co_return co_await onWorker(std::move(query));
}

QCoro::Task<QList<Airport>> AirportLookup::withPrefix(QString prefix, int limit) {
    AirportDatabase& database = m_database;
    std::function<QList<Airport>()> query = [&database, prefix, limit] {
        return database.withPrefix(prefix, limit);
    };
    co_return co_await onWorker(std::move(query));
}
