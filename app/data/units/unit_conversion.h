#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The fixed conversion table and the arithmetic of the unit converter.
namespace UnitConversion {

struct UnitDef {
    QString label;
    double factor; // how many of the category's first unit one of this unit is
};

struct ConversionResult {
    QString unit;
    double value;
};

struct Category {
    QString label;
    QList<UnitDef> units;
};

inline constexpr int temperatureCategory = 3;

const QList<Category>& categories();

// Decimal number with optional sign, point and exponent, or Infinity/NaN;
// surrounding white space is ignored. Commas are not decimal points.
std::optional<double> parseNumber(const QString& text);

// Every other unit of the category, in table order; empty when `input` is not a number.
QList<ConversionResult> convert(int category, int sourceUnit, const QString& input);

// Whole numbers below 1e9 without decimals; otherwise four decimals (halves
// away from zero) with trailing zeros and a bare point removed. From 1e21 on
// the digits would fill the screen: an exponent form such as 1.1508e+308.
QString formatValue(double value);
inline constexpr double exponentFormFrom = 1e21;

} // namespace UnitConversion
