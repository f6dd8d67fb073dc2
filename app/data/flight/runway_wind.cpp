/*
 * Splits a METAR wind into headwind and crosswind components along a runway heading, in knots. The
 * string overload reads the figures with metargroups::windFigures and converts metres per second.
 * It returns a note instead of components for calm and variable winds. The MetarData overload only
 * unwraps the report's wind group.
 */
#include "data/flight/runway_wind.h"

#include "data/weather/metar.h"
#include "data/weather/metar_groups.h"

#include <cmath>
#include <numbers>

namespace {

// 1 m/s is 3600 m an hour, and 3600/1852 nautical miles an hour, about 1.944 kt.
constexpr double knotsPerMetrePerSecond = 3600.0 / 1852.0;

// Below this a component is rounding noise (cos 90° is not quite 0).
constexpr double negligible = 1e-9;

double cleaned(double value) {
    return std::abs(value) < negligible ? 0.0 : value;
}

} // namespace

std::optional<RunwayWind> runwayWind(const QString& windGroup, double runwayHeadingTrue) {
    const std::optional<metargroups::WindFigures> figures = metargroups::windFigures(windGroup);
    if (!figures || !std::isfinite(runwayHeadingTrue))
        return std::nullopt;
    // Any group not ending in "MPS" is taken as knots.
    const double toKnots = windGroup.endsWith(QLatin1String("MPS")) ? knotsPerMetrePerSecond : 1.0;
    const double speed = figures->speed.toDouble() * toKnots;
    const std::optional<double> gust =
        figures->gust.isEmpty() ? std::nullopt : std::optional<double>(figures->gust.toDouble() * toKnots);

    RunwayWind wind;
    // A zero speed with a gust is not calm and goes on to the split.
    if (speed == 0 && !gust) {
        wind.note = QStringLiteral("CALM");
        return wind;
    }
    if (figures->direction == QLatin1String("VRB")) {
        // No direction to split: nothing is assumed along or across.
        wind.note = QStringLiteral("VARIABLE WIND");
        return wind;
    }
    // Wind from 240 on a runway heading of 250 gives -10°: cos 0.985 and sin -0.174. At 15 kt that
    // is 14.8 kt headwind and 2.6 kt crosswind from the left.
    const double angle = (figures->direction.toDouble() - runwayHeadingTrue) * std::numbers::pi / 180.0;
    const double along = std::cos(angle);
    const double across = std::sin(angle);
    wind.headwind = cleaned(speed * along);
    wind.crosswind = cleaned(std::abs(speed * across));
    // Wind from the right of the runway's direction has a positive sine.
    const double sideSine = cleaned(across);
    wind.side = sideSine > 0   ? CrosswindSide::right
                : sideSine < 0 ? CrosswindSide::left
                               : CrosswindSide::none;
    if (gust) {
        wind.gustHeadwind = cleaned(*gust * along);
        wind.gustCrosswind = cleaned(std::abs(*gust * across));
    }
    return wind;
}

std::optional<RunwayWind> runwayWind(const MetarData& metar, double runwayHeadingTrue) {
    // A report without a wind group gives no components.
    if (!metar.wind)
        return std::nullopt;
    return runwayWind(*metar.wind, runwayHeadingTrue);
}
