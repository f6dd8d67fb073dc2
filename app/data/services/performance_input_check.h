#pragma once

#include "data/models/performance_data.h"

#include <QString>
#include <optional>

// Whether a calculation's figures mean anything. The formulas have no bounds:
// a 100 kt headwind gives a negative distance, a weight of zero a distance of
// zero, and both would read as a pass. Figures for inputs outside what an
// aircraft's data can answer are not offered as a verdict on the runway.
namespace PerformanceInputCheck {

// Beyond 50 kt of headwind the wind credit takes 75 % off the distance and,
// at 66.7 kt, more than all of it; past 30 kt of tailwind the straight-line
// penalty has long left anything an aircraft is certified for.
inline constexpr double maxHeadwind = 50;        // kt
inline constexpr double maxTailwind = 30;        // kt
inline constexpr double minQnh = 900;            // hPa
inline constexpr double maxQnh = 1100;           // hPa
inline constexpr double minElevation = -1500;    // ft
inline constexpr double maxElevation = 15000;    // ft
inline constexpr double minTemperature = -60;    // °C
inline constexpr double maxTemperature = 60;     // °C
inline constexpr double maxRunwayLength = 20000; // m

// The reason, in a pilot's words, why the figures for this request mean
// nothing; none when they can be read as a verdict on the runway.
std::optional<QString> problem(const AircraftPerformanceProfile& profile, PerformanceMode mode,
                               const PerformanceInput& input, double requiredDistance);

} // namespace PerformanceInputCheck
