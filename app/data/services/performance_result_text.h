#pragma once

#include "data/models/performance_data.h"

#include <QList>
#include <QString>
#include <optional>

// The texts of the performance results block.
namespace PerformanceText {

inline const QString notice = QStringLiteral("SIM USE ONLY - NOT FOR REAL OPERATIONS");
inline const QString runwayOk = QStringLiteral("RUNWAY OK");
inline const QString runwayInsufficient = QStringLiteral("RUNWAY INSUFFICIENT");
// Instead of a verdict on the runway when the inputs make the figures meaningless.
inline const QString checkInputs = QStringLiteral("CHECK INPUTS");
// Shown for the maximum weight when not even the empty aircraft fits.
inline const QString noWeightFits = QStringLiteral("NO WEIGHT FITS");
// Shown for a figure too large to show (absurd inputs such as 1e308).
inline const QString noFigure = QStringLiteral("---");

// Rounded to a whole number, halves away from zero; never "-0"; noFigure
// beyond 2^53 in size, for infinities and for NaN.
QString wholeNumber(double value);
QString metres(double value);       // "1601 M"
QString signedMetres(double value); // "+1399 M" when >= 0 before rounding, "-84 M", "0 M" for -0.4
QString kilograms(std::optional<double> value); // "78000 KG", or noWeightFits

} // namespace PerformanceText

struct SpeedCardText {
    QString label; // "V1"
    QString value; // "151"
};

// Everything the results block shows for one result.
struct PerformanceResultText {
    QList<SpeedCardText> speeds;
    QString required;
    QString available;
    QString margin;
    bool runwayOk = false;  // green margin and banner, else red
    QString maxWeightLabel; // "MAX TOW" or "MAX LW"
    QString maxWeight;
    bool maxWeightFits = false; // false: maxWeight is PerformanceText::noWeightFits
    QString status;
    // Set when the figures mean nothing: status is CHECK INPUTS, the reason
    // says why, and no maximum weight is offered.
    bool checkInputs = false;
    QString statusReason;

    // Replaces the verdict by CHECK INPUTS with `reason`.
    void askToCheckInputs(const QString& reason);

    static PerformanceResultText of(const TakeoffResult& result);
    static PerformanceResultText of(const LandingResult& result);
};
