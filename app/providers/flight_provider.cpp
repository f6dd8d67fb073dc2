/*
 * Holds the optional current flight, restores it from one preference string at construction, and
 * mirrors every change back to that key, removing the key when the flight is cleared.
 */
#include "providers/flight_provider.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/preferences_store.h"

FlightProvider::FlightProvider(PreferencesStore& store, QObject* parent) : QObject(parent), m_store(store) {
    // A read failure is logged and the provider starts with no flight.
    try {
        if (const std::optional<QString> stored = m_store.getString(flightKey)) {
            m_flight = CurrentFlight::fromStoredText(*stored);
            if (!m_flight)
                DebugLog::write(QStringLiteral("Stored flight ignored: not a flight"));
        }
    } catch (const std::exception& error) {
        DebugLog::write("Error reading the stored flight: " + errorText(error));
    }
}

void FlightProvider::setFlight(const CurrentFlight& flight) {
    if (!flight.isSet()) {
        clear();
        return;
    }
    // An equal flight neither notifies nor writes.
    if (m_flight == flight)
        return;
    m_flight = flight;
    Q_EMIT changed();
    store();
}

void FlightProvider::setTyped(const QString& departure, const QString& destination) {
    setFlight(CurrentFlight::typed(departure, destination));
}

void FlightProvider::clear() {
    if (!m_flight)
        return;
    m_flight.reset();
    Q_EMIT changed();
    store();
}

void FlightProvider::store() {
    // Only AppError is caught here; any other exception reaches the caller after the change was
    // already announced.
    try {
        // Dropped: the store logs a write it could not make.
        if (m_flight)
            m_store.setString(flightKey, m_flight->toStoredText());
        else
            m_store.remove(flightKey);
    } catch (const AppError& error) {
        // The flight holds for this run even when it cannot be written.
        DebugLog::write("Error saving the flight: " + error.text());
    }
}
