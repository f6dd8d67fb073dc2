#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// The rows of the VATSIM screens' lists.

// A controller or ATIS station: facility badge, callsign, name, frequency.
struct ControllerRow {
    Q_GADGET
    Q_CLASSINFO("key", "callsign")
    Q_PROPERTY(QString callsign MEMBER callsign)
    Q_PROPERTY(QString facility MEMBER facility)
    Q_PROPERTY(QString facilityRole MEMBER facilityRole)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString frequency MEMBER frequency)

public:
    QString callsign;
    QString facility; // "TWR", "ATIS", …
    QString facilityRole;
    QString name;
    QString frequency;
};

// A departing or arriving pilot of an airport.
struct PilotRow {
    Q_GADGET
    Q_CLASSINFO("key", "key")
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString direction MEMBER direction)
    Q_PROPERTY(QString directionRole MEMBER directionRole)
    Q_PROPERTY(QString callsign MEMBER callsign)
    Q_PROPERTY(QString aircraft MEMBER aircraft)
    Q_PROPERTY(QString otherAirport MEMBER otherAirport)
    Q_PROPERTY(QString levelAndSpeed MEMBER levelAndSpeed)

public:
    QString key;       // direction and callsign
    QString direction; // "DEP" or "ARR"
    QString directionRole;
    QString callsign;
    QString aircraft;
    QString otherAirport;  // destination of a departure, origin of an arrival
    QString levelAndSpeed; // "FL350  450kt"
};

// One event card.
struct EventCardRow {
    Q_GADGET
    Q_CLASSINFO("key", "key")
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QStringList airports MEMBER airports)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(bool hasLink MEMBER hasLink)

public:
    QString key;
    QString name; // in capitals
    QString type; // in capitals
    QString time;
    QStringList airports;
    QString description;
    bool hasLink = false;
};
