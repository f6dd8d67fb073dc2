#pragma once

#include "data/airports/airport_records.h"
#include "data/flight/runway_wind.h"
#include "data/models/performance_data.h"

#include <QList>
#include <QString>
#include <optional>

struct MetarData;

constexpr double metresPerFoot = 0.3048;

// One runway end as the performance tool offers it.
struct RunwayChoice {
    QString endIdent;
    // Takeoff: the runway's full length. Landing: the length less this end's
    // displaced threshold, an estimate of the distance available.
    double availableMetres = 0;
    bool lengthEstimated = false;
    std::optional<RunwayWind> wind; // none without a usable METAR wind
    bool longEnough = true;         // for the required distance asked about
};

// The length a runway end offers for the mode, in metres (see RunwayChoice).
double availableMetres(const Runway& runway, const RunwayEnd& end, PerformanceMode mode);

// Every runway end of the airport, the suggested one first: those long enough
// for `requiredMetres` (all, when none is given) before the others, and within
// each group the largest headwind first (ends without a wind component after,
// in file order).
QList<RunwayChoice> runwayChoices(const Airport& airport, PerformanceMode mode,
                                  const std::optional<MetarData>& metar,
                                  std::optional<double> requiredMetres = std::nullopt);
