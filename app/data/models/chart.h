/*
 * Plain records for an airport with charts, and for one chart with its address.
 */
#pragma once

#include <QString>

struct ChartAirport {
    QString icao;
    QString name;
};

struct AviationChart {
    QString airportIcao;
    QString name;
    QString url;
};
