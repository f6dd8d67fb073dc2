#pragma once

#include <QObject>

// Carries no data; the checklist state depends on it and survives its changes.
class AircraftProvider : public QObject {
    Q_OBJECT
public:
    explicit AircraftProvider(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void changed();
};
