/*
 * Turns takeoff and landing results into the texts of the results block. The PerformanceText
 * helpers format single figures, common fills the fields that both results share, and each of
 * overload adds its own speed cards and weight label. askToCheckInputs is applied afterwards to a
 * finished text, replacing its verdict when the inputs make the figures meaningless.
 */
#include "data/services/performance_result_text.h"

#include <cmath>

namespace PerformanceText {

// Beyond 2^53 a double no longer holds every whole number, so the digits
// would be partly invented; such figures, and overflowed ones, show as noFigure.
constexpr double largestExactWhole = 9007199254740992.0;

QString wholeNumber(double value) {
    const double rounded = std::round(value);
    // Written as a negated comparison so that NaN, which fails every comparison, and both
    // infinities land on noFigure along with oversized values.
    if (!(std::abs(rounded) <= largestExactWhole))
        return noFigure;
    // std::round(-0.4) gives -0.0, which would print as "-0"; comparing equal to zero swaps it for
    // a plain 0.0.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

QString metres(double value) {
    return wholeNumber(value) + " M";
}

QString signedMetres(double value) {
    const QString number = wholeNumber(value);
    // The sign is judged on the unrounded value: 0.3 gives "+0 M", -0.4 gives "0 M", and a
    // noFigure margin gets no plus.
    const bool plus = value >= 0 && number != noFigure;
    return (plus ? "+" : "") + number + " M";
}

QString kilograms(std::optional<double> value) {
    return value ? wholeNumber(*value) + " KG" : noWeightFits;
}

} // namespace PerformanceText

namespace {

PerformanceResultText common(double requiredDistance, double runwayLength, double margin, bool runwayOk,
                             std::optional<double> maxWeight) {
    PerformanceResultText text;
    text.required = PerformanceText::metres(requiredDistance);
    text.available = PerformanceText::metres(runwayLength);
    text.margin = PerformanceText::signedMetres(margin);
    text.runwayOk = runwayOk;
    text.maxWeight = PerformanceText::kilograms(maxWeight);
    text.maxWeightFits = maxWeight.has_value();
    // The status banner follows runwayOk alone; the maximum weight can still read NO WEIGHT FITS
    // while the runway is OK.
    text.status = runwayOk ? PerformanceText::runwayOk : PerformanceText::runwayInsufficient;
    return text;
}

} // namespace

PerformanceResultText PerformanceResultText::of(const TakeoffResult& result) {
    PerformanceResultText text =
        common(result.requiredDistance, result.runwayLength, result.margin, result.runwayOk, result.maxTow);
    text.speeds = {{"V1", PerformanceText::wholeNumber(result.v1)},
                   {"VR", PerformanceText::wholeNumber(result.vr)},
                   {"V2", PerformanceText::wholeNumber(result.v2)}};
    text.maxWeightLabel = "MAX TOW";
    return text;
}

PerformanceResultText PerformanceResultText::of(const LandingResult& result) {
    PerformanceResultText text =
        common(result.requiredDistance, result.runwayLength, result.margin, result.runwayOk, result.maxLw);
    text.speeds = {{"VREF", PerformanceText::wholeNumber(result.vref)},
                   {"VAPP", PerformanceText::wholeNumber(result.vapp)}};
    text.maxWeightLabel = "MAX LW";
    return text;
}

void PerformanceResultText::askToCheckInputs(const QString& reason) {
    checkInputs = true;
    statusReason = reason;
    status = PerformanceText::checkInputs;
    runwayOk = false;
    // Any figure computed earlier is discarded, so no maximum weight is offered as usable while
    // the verdict is CHECK INPUTS.
    maxWeight = PerformanceText::noFigure + " KG";
    maxWeightFits = false;
}
