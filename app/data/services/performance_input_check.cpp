/*
 * Answers the first problem found in a performance request, in a fixed order: weight, runway
 * length, wind, QNH, elevation, temperature, and then the computed distance. Each test is a
 * negated comparison, so a NaN value fails it and gets the message for its field. No problem found
 * means none.
 */
#include "data/services/performance_input_check.h"

#include <cmath>

namespace PerformanceInputCheck {

namespace {

QString kilograms(double value) {
    // Whole kilograms with no digit grouping: 41413.6 gives "41414 KG".
    return QString::number(value, 'f', 0) + " KG";
}

bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

} // namespace

std::optional<QString> problem(const AircraftPerformanceProfile& profile, PerformanceMode mode,
                               const PerformanceInput& input, double requiredDistance) {
    const bool takeoff = mode == PerformanceMode::takeoff;
    const double maxWeight = takeoff ? profile.maxTakeoffWeight : profile.maxLandingWeight;
    // Against empty weight for both modes; only the upper limit depends on the mode.
    if (!(input.weight >= profile.operatingEmptyWeight))
        return "WEIGHT BELOW EMPTY WEIGHT OF " + kilograms(profile.operatingEmptyWeight);
    if (!(input.weight <= maxWeight))
        return (takeoff ? "WEIGHT ABOVE MAX TAKEOFF WEIGHT OF " : "WEIGHT ABOVE MAX LANDING WEIGHT OF ") +
               kilograms(maxWeight);
    if (!(input.runwayLength > 0))
        return QStringLiteral("ENTER THE RUNWAY LENGTH");
    if (!(input.runwayLength <= maxRunwayLength))
        return QStringLiteral("RUNWAY LONGER THAN %1 M").arg(maxRunwayLength, 0, 'f', 0);
    if (!(input.wind <= maxHeadwind))
        return QStringLiteral("HEADWIND ABOVE %1 KT").arg(maxHeadwind, 0, 'f', 0);
    if (!(input.wind >= -maxTailwind))
        return QStringLiteral("TAILWIND ABOVE %1 KT").arg(maxTailwind, 0, 'f', 0);
    // Only values from 25 to 35 inclusive get the inches message; any other out-of-range QNH gets
    // the range message.
    if (!within(input.qnh, minQnh, maxQnh))
        // 29.92 typed into the field is the commonest slip.
        return within(input.qnh, 25, 35)
                   ? QStringLiteral("QNH LOOKS LIKE INHG - ENTER HPA")
                   : QStringLiteral("QNH OUTSIDE %1-%2 HPA").arg(minQnh, 0, 'f', 0).arg(maxQnh, 0, 'f', 0);
    if (!within(input.elevation, minElevation, maxElevation))
        return QStringLiteral("RUNWAY ELEVATION OUTSIDE %1 TO %2 FT")
            .arg(minElevation, 0, 'f', 0)
            .arg(maxElevation, 0, 'f', 0);
    if (!within(input.temperature, minTemperature, maxTemperature))
        return QStringLiteral("TEMPERATURE OUTSIDE %1 TO +%2 °C")
            .arg(minTemperature, 0, 'f', 0)
            .arg(maxTemperature, 0, 'f', 0);
    // Catches a NaN, infinite, zero or negative distance from the calculation.
    if (!(std::isfinite(requiredDistance) && requiredDistance > 0))
        return QStringLiteral("NO REQUIRED DISTANCE FOR THESE INPUTS");
    return std::nullopt;
}

} // namespace PerformanceInputCheck
