#pragma once

#include "data/flight/current_flight.h"

#include <QObject>
#include <QString>
#include <optional>

class PreferencesStore;

// The current flight, shared by every tool: set when a SimBrief plan loads or
// when the pilot types departure and destination, kept under one preference
// key so it survives a restart, cleared by the pilot. Each change is applied
// in memory, announced with `changed`, then stored.
class FlightProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasFlight READ hasFlight NOTIFY changed)
    Q_PROPERTY(QString departure READ departure NOTIFY changed)
    Q_PROPERTY(QString destination READ destination NOTIFY changed)
    Q_PROPERTY(QString alternate READ alternate NOTIFY changed)
    Q_PROPERTY(QString callsign READ callsign NOTIFY changed)

public:
    static inline const QString flightKey = QStringLiteral("current_flight");

    // Reads the stored flight (from the store's memory: no disk access).
    explicit FlightProvider(PreferencesStore& store, QObject* parent = nullptr);

    const std::optional<CurrentFlight>& flight() const { return m_flight; }
    bool hasFlight() const { return m_flight.has_value(); }
    QString departure() const { return m_flight ? m_flight->departure : QString(); }
    QString destination() const { return m_flight ? m_flight->destination : QString(); }
    QString alternate() const { return m_flight ? m_flight->alternate : QString(); }
    QString callsign() const { return m_flight ? m_flight->callsign : QString(); }

    // A flight without both ends clears the current one.
    void setFlight(const CurrentFlight& flight);
    // The pilot's own DEP and DEST (trimmed, in capitals).
    Q_INVOKABLE void setTyped(const QString& departure, const QString& destination);
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    void store();

    PreferencesStore& m_store;
    std::optional<CurrentFlight> m_flight;
};
