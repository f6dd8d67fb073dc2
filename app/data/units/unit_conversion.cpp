/*
 * Holds the unit converter's table and arithmetic. categories lists each category's units with
 * factors relative to its first unit. parseNumber reads the typed input, convert passes through
 * the first unit to reach every other unit, and formatValue turns each result into display text.
 * Temperature is converted by formula instead of by factor.
 */
#include "data/units/unit_conversion.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <vector>

namespace UnitConversion {

const QList<Category>& categories() {
    // Row and unit order are fixed: convert addresses rows and units by index, temperatureCategory
    // must name the TEMP row, and inside it index 1 is taken as Fahrenheit. Example: KM has factor
    // 1/1.852, so 10 KM is about 5.3996 NM.
    static const QList<Category> table = {
        {"DISTANCE", {{"NM", 1.0}, {"KM", 1 / 1.852}, {"MI", 1 / 1.15078}}},
        {"SPEED", {{"KTS", 1.0}, {"KM/H", 1 / 1.852}, {"MPH", 1 / 1.15078}, {"M/S", 1 / 0.514444}}},
        {"ALTITUDE", {{"FT", 1.0}, {"M", 1 / 0.3048}}},
        {"TEMP", {{QStringLiteral("°C"), 1.0}, {QStringLiteral("°F"), 1.0}}},
        {"PRESSURE", {{"hPa", 1.0}, {"inHg", 1 / 0.02953}}},
        {"WEIGHT", {{"KG", 1.0}, {"LBS", 1 / 2.20462}}},
        {"VOLUME", {{"L", 1.0}, {"US GAL", 1 / 0.264172}, {"IMP GAL", 1 / 0.219969}}},
    };
    return table;
}

std::optional<double> parseNumber(const QString& text) {
    // Anchored and case-sensitive. Group 1 holds the sign, 2 NaN, 3 Infinity and 4 the digits.
    // "5." and ".5" match, while a lone ".", "1,5", "nan" and "inf" do not.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]?)(?:(NaN)|(Infinity)|((?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const bool negative = match.captured(1) == "-";
    if (match.hasCaptured(2))
        return std::nan("");
    if (match.hasCaptured(3))
        return negative ? -INFINITY : INFINITY;
    const QByteArray number = match.captured(4).toLatin1();
    // strtod sees only the unsigned digits matched above, and the sign is applied afterwards, so
    // "-0" gives negative zero.
    const double magnitude = std::strtod(number.constData(), nullptr);
    return negative ? -magnitude : magnitude;
}

QList<ConversionResult> convert(int category, int sourceUnit, const QString& input) {
    const std::optional<double> parsed = parseNumber(input);
    // An unreadable input or an out-of-range category or unit gives an empty list rather than an
    // error.
    if (!parsed || category < 0 || category >= categories().size())
        return {};
    const QList<UnitDef>& units = categories()[category].units;
    if (sourceUnit < 0 || sourceUnit >= units.size())
        return {};
    const double v = *parsed;
    const bool temperature = category == temperatureCategory;
    // Everything goes through the first unit. Example: 100 KM/H gives base = 100 / 1.852, about
    // 53.996 KTS, and MPH = 53.996 × 1.15078, about 62.137. For temperature, 212 °F gives (212 −
    // 32) × 5 / 9 = 100 °C.
    const double base =
        temperature ? (sourceUnit == 1 ? ((v - 32) * 5) / 9 : v) : v * units[sourceUnit].factor;

    QList<ConversionResult> results;
    for (int i = 0; i < units.size(); ++i) {
        // The source unit itself is left out, so the list has one entry fewer than the category
        // has units.
        if (i == sourceUnit)
            continue;
        const double value = temperature ? (i == 1 ? (base * 9) / 5 + 32 : base) : base / units[i].factor;
        results.append({units[i].label, value});
    }
    return results;
}

namespace {

// Exact decimal expansion of |value| rounded to four decimals, halves away from zero.
QString fixedFourDecimals(double value) {
    const double magnitude = std::fabs(value);
    // glibc prints the exact binary value; 1100 places cover every double.
    std::vector<char> buffer(1500);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.1100f", magnitude);
    QByteArray digits(buffer.data(), length);
    const qsizetype point = digits.indexOf('.');
    // kept is the integer part, the point and four decimals. rest holds every further digit of the
    // exact expansion.
    QByteArray kept = digits.left(point + 5); // integer part, point, four decimals
    const QByteArray rest = digits.mid(point + 5);
    // Because the expansion is exact, the first dropped digit alone decides. Carry example: kept
    // "9.9999" turns its nines into zeros from the right, skips the point and runs off the front,
    // so '1' is prepended, giving "10.0000".
    const bool roundUp = !rest.isEmpty() && rest[0] >= '5';
    if (roundUp) {
        qsizetype i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '.')
                continue;
            if (kept[i] == '9') {
                kept[i] = '0';
                continue;
            }
            kept[i] = char(kept[i] + 1);
            break;
        }
        if (i < 0)
            kept.prepend('1');
    }
    bool nonZero = false;
    for (char c : kept)
        nonZero = nonZero || (c >= '1' && c <= '9');
    const bool negative = std::signbit(value) && (nonZero || value != 0.0);
    return QString::fromLatin1((negative ? "-" : "") + kept);
}

// Five significant digits with trailing zeros of the mantissa removed: 1.1508e+308.
QString exponentForm(double value) {
    char buffer[32];
    // Example: 1.15078e308 prints as "1.1508e+308", while 2e21 prints as "2.0000e+21" and its
    // mantissa shrinks to "2", giving "2e+21".
    std::snprintf(buffer, sizeof buffer, "%.4e", value);
    QString text = QString::fromLatin1(buffer);
    const qsizetype exponent = text.indexOf('e');
    QString mantissa = text.left(exponent);
    static const QRegularExpression trailingZeros(QStringLiteral("\\.?0+$"));
    mantissa.remove(trailingZeros);
    return mantissa + text.mid(exponent);
}

} // namespace

QString formatValue(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Whole values below 1e9 print as integers: 42.0 gives "42" and -0.0 gives "0".
    if (value == std::trunc(value) && std::fabs(value) < 1e9)
        return QString::number(qint64(value));
    // Fractions below 1e21, and whole values from 1e9 up to that bound, take the four-decimal
    // form: 5.399568 gives "5.3996" and 1e9 gives "1000000000".
    QString text = std::fabs(value) < exponentFormFrom ? fixedFourDecimals(value) : exponentForm(value);
    if (text.contains('.')) {
        static const QRegularExpression trailingZeros(QStringLiteral("0+$"));
        static const QRegularExpression trailingPoint(QStringLiteral("\\.$"));
        text.remove(trailingZeros);
        text.remove(trailingPoint);
    }
    return text;
}

} // namespace UnitConversion
