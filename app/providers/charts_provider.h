#pragma once

#include "data/models/chart.h"

#include <QList>
#include <QObject>

class ChartsService;

// Holds the chart airports and charts; both lists stay empty and no screen
// reads them.
class ChartsProvider : public QObject {
    Q_OBJECT
public:
    explicit ChartsProvider(ChartsService& service, QObject* parent = nullptr)
        : QObject(parent), m_service(service) {}

    const QList<ChartAirport>& airports() const { return m_airports; }
    const QList<AviationChart>& charts() const { return m_charts; }
    ChartsService& service() const { return m_service; }

Q_SIGNALS:
    void changed();

private:
    ChartsService& m_service;
    QList<ChartAirport> m_airports;
    QList<AviationChart> m_charts;
};
