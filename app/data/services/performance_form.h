#pragma once

#include "data/models/performance_data.h"
#include "data/services/performance_result_text.h"

#include <QString>
#include <optional>

class PerformanceService;

// The performance screen's inputs as texts, and how they become a request.
// No text is refused: what is not a decimal number takes the field's default.
namespace PerformanceForm {

inline constexpr double defaultWeight = 0;
inline constexpr double defaultElevation = 0;
inline constexpr double defaultTemperature = 15;
inline constexpr double defaultQnh = 1013;
inline constexpr double defaultWind = 0;
inline constexpr double defaultRunwayLength = 0;

struct FieldTexts {
    QString weight;
    QString elevation;
    QString temperature;
    QString qnh;
    QString wind; // the magnitude; HEAD or TAIL gives the sign
    QString runwayLength;
};

// What a freshly opened screen shows for the profile, in takeoff mode.
FieldTexts initialTexts(const AircraftPerformanceProfile& profile);

const QList<FlapSetting>& flaps(const AircraftPerformanceProfile& profile, PerformanceMode mode);
double maxWeight(const AircraftPerformanceProfile& profile, PerformanceMode mode);
// The maximum weight for the mode as a whole number ("78000"), which replaces
// the weight text when the mode or the aircraft changes.
QString maxWeightText(const AircraftPerformanceProfile& profile, PerformanceMode mode);

// A finite decimal number with optional sign, point and exponent, blanks
// around it ignored. "NaN", "Infinity", hexadecimal, a decimal comma and
// values beyond the range of a double are not numbers here.
std::optional<double> parseDecimal(const QString& text);
double fieldValue(const QString& text, double fallback);

// The request CALCULATE sends: each field parsed with its default, the wind
// negated for a tailwind.
PerformanceInput toInput(const AircraftPerformanceProfile& profile, int flapIndex, bool headwind,
                         const FieldTexts& texts);

// The results block for the request: the figures of the mode's calculation,
// with CHECK INPUTS instead of a verdict when they mean nothing.
PerformanceResultText evaluate(const PerformanceService& service, const AircraftPerformanceProfile& profile,
                               PerformanceMode mode, const PerformanceInput& input);

} // namespace PerformanceForm
