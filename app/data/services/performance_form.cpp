/*
 * Turns the performance screen's field texts into a PerformanceInput, and the result into display
 * text. Each field must be a strict decimal and otherwise takes its default, and the headwind flag
 * then sets the sign of the wind. evaluate runs the takeoff or landing calculation for the mode.
 * When PerformanceInputCheck finds a problem with the inputs or the required distance, its message
 * replaces the verdict.
 */
#include "data/services/performance_form.h"

#include "data/services/performance_input_check.h"
#include "data/services/performance_result_text.h"
#include "data/services/performance_service.h"

#include <QRegularExpression>
#include <cmath>

namespace PerformanceForm {

FieldTexts initialTexts(const AircraftPerformanceProfile& profile) {
    // The weight starts at the takeoff maximum. The elevation starts blank, which toInput reads as
    // the default 0.
    return {
        .weight = maxWeightText(profile, PerformanceMode::takeoff),
        .elevation = QString(),
        .temperature = "15",
        .qnh = "1013",
        .wind = "0",
        .runwayLength = "3000",
    };
}

const QList<FlapSetting>& flaps(const AircraftPerformanceProfile& profile, PerformanceMode mode) {
    return mode == PerformanceMode::takeoff ? profile.takeoffFlaps : profile.landingFlaps;
}

double maxWeight(const AircraftPerformanceProfile& profile, PerformanceMode mode) {
    return mode == PerformanceMode::takeoff ? profile.maxTakeoffWeight : profile.maxLandingWeight;
}

QString maxWeightText(const AircraftPerformanceProfile& profile, PerformanceMode mode) {
    return PerformanceText::wholeNumber(maxWeight(profile, mode));
}

std::optional<double> parseDecimal(const QString& text) {
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    // Always the C locale. An underflow reads as zero (with ok false), which
    // is the nearest value; an overflow reads as infinity and is refused.
    const double value = trimmed.toDouble();
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double fieldValue(const QString& text, double fallback) {
    return parseDecimal(text).value_or(fallback);
}

PerformanceInput toInput(const AircraftPerformanceProfile& profile, int flapIndex, bool headwind,
                         const FieldTexts& texts) {
    // The wind is parsed as a magnitude and negated for a tailwind: "10" with headwind false gives
    // -10, and so does a typed "-10" with headwind true.
    const double wind = fieldValue(texts.wind, defaultWind);
    return {
        .aircraftId = profile.id,
        .weight = fieldValue(texts.weight, defaultWeight),
        .elevation = fieldValue(texts.elevation, defaultElevation),
        .temperature = fieldValue(texts.temperature, defaultTemperature),
        .qnh = fieldValue(texts.qnh, defaultQnh),
        .wind = headwind ? wind : -wind,
        .flapIndex = flapIndex,
        .runwayLength = fieldValue(texts.runwayLength, defaultRunwayLength),
    };
}

PerformanceResultText evaluate(const PerformanceService& service, const AircraftPerformanceProfile& profile,
                               PerformanceMode mode, const PerformanceInput& input) {
    double requiredDistance = 0;
    PerformanceResultText text;
    if (mode == PerformanceMode::takeoff) {
        const TakeoffResult result = service.calculateTakeoff(input);
        requiredDistance = result.requiredDistance;
        text = PerformanceResultText::of(result);
    } else {
        const LandingResult result = service.calculateLanding(input);
        requiredDistance = result.requiredDistance;
        text = PerformanceResultText::of(result);
    }
    // The check sees the computed distance as well as the inputs, so a calculation that yields no
    // usable distance also asks to check the inputs.
    if (const std::optional<QString> problem =
            PerformanceInputCheck::problem(profile, mode, input, requiredDistance))
        text.askToCheckInputs(*problem);
    return text;
}

} // namespace PerformanceForm
