#include "data/weather/metar.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double metresPerStatuteMile = 1609.344;

bool isDigits(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

bool isCapital(QChar c) {
    return c >= 'A' && c <= 'Z';
}
bool isDigit(QChar c) {
    return c >= '0' && c <= '9';
}

// A letter then three letters or digits: EDDF, K9L2, KN03.
bool isStation(const QString& group) {
    return group.size() == 4 && isCapital(group[0]) &&
           std::all_of(group.begin() + 1, group.end(), [](QChar c) { return isCapital(c) || isDigit(c); });
}

bool isReportWord(const QString& group) {
    return group == "METAR" || group == "SPECI";
}

// COR, or CCA, CCB, ... for the first, second, ... correction.
bool isCorrection(const QString& group) {
    return group == "COR" || (group.size() == 3 && group.startsWith("CC") && isCapital(group[2]));
}

// Three digits, "V", three digits.
bool isWindVariation(const QString& group) {
    return group.size() == 7 && group[3] == 'V' && isDigits(QStringView(group).left(3)) &&
           isDigits(QStringView(group).mid(4));
}

// Four digits, optionally "NDV" (no directional variation reported).
bool isMetreVisibility(const QString& group) {
    if (group.size() == 4)
        return isDigits(group);
    return group.size() == 7 && group.endsWith("NDV") && isDigits(QStringView(group).left(4));
}

// A directional minimum visibility such as 1500SW.
bool isDirectionalVisibility(const QString& group) {
    if (group.size() < 5 || !isDigits(QStringView(group).left(4)))
        return false;
    return std::all_of(group.begin() + 4, group.end(),
                       [](QChar c) { return c == 'N' || c == 'E' || c == 'S' || c == 'W'; });
}

bool isKilometreVisibility(const QString& group) {
    return (group.size() == 3 || group.size() == 4) && group.endsWith("KM") &&
           isDigits(QStringView(group).chopped(2));
}

// Statute miles as the number part reads it: 10, 1/2; P and M mark "more than"
// and "less than".
std::optional<double> statuteMiles(QStringView number) {
    if (number.startsWith('P') || number.startsWith('M'))
        number = number.mid(1);
    const qsizetype slash = number.indexOf('/');
    if (slash < 0)
        return number.size() <= 2 && isDigits(number) ? std::optional<double>(number.toInt()) : std::nullopt;
    const QStringView numerator = number.left(slash);
    const QStringView denominator = number.mid(slash + 1);
    if (numerator.size() != 1 || !isDigits(numerator) || denominator.size() > 2 || !isDigits(denominator) ||
        denominator.toInt() == 0)
        return std::nullopt;
    return double(numerator.toInt()) / denominator.toInt();
}

bool isStatuteMileVisibility(const QString& group) {
    return group.endsWith("SM") && statuteMiles(QStringView(group).chopped(2)).has_value();
}

// The whole-mile part of "1 1/2SM".
bool isWholeMiles(const QString& group) {
    return group.size() == 1 && isDigit(group[0]);
}

bool isFractionMiles(const QString& group) {
    return group.endsWith("SM") && group.contains('/') && !group.startsWith('P') && !group.startsWith('M') &&
           isStatuteMileVisibility(group);
}

// The fifteen phenomena every report has always been read by.
constexpr std::array<const char*, 15> commonPhenomena = {"RA", "SN", "DZ", "GR", "GS", "FG", "BR", "HZ",
                                                         "TS", "SH", "FZ", "SQ", "FC", "SS", "DS"};

// A whole present-weather group in the ICAO code form: intensity or
// proximity, a descriptor, then one or more phenomena.
bool isCodedWeather(const QString& group) {
    static const QRegularExpression code(
        QStringLiteral("^(?:[+-]|VC)?(?:MI|BC|PR|DR|BL|SH|TS|FZ)?"
                       "(?:DZ|RA|SN|SG|IC|PL|GR|GS|UP|BR|FG|FU|VA|DU|SA|HZ|PY|PO|SQ|FC|SS|DS)*$"));
    if (group == "NSW" || group == "//")
        return true;
    return group.size() >= 2 && code.match(group).hasMatch();
}

bool isWeather(const QString& group) {
    if (group.startsWith('+') || group.startsWith('-') || group.startsWith("VC"))
        return true;
    for (const char* phenomenon : commonPhenomena)
        if (group.contains(QLatin1String(phenomenon)))
            return true;
    return isCodedWeather(group);
}

// Cloud groups of automatic stations that could not observe the amount or
// the type: //////, //////CB, //////TCU, ///015, ///015CB.
bool isUnobservedCloud(const QString& group) {
    if (group.size() < 6 || !group.startsWith("///"))
        return false;
    const QStringView height = QStringView(group).mid(3, 3);
    if (height != u"///" && !isDigits(height))
        return false;
    const QStringView type = QStringView(group).mid(6);
    return type.isEmpty() || type == u"CB" || type == u"TCU" || type == u"///";
}

bool isCloud(const QString& group) {
    static const std::array<const char*, 9> covers = {"FEW", "SCT", "BKN", "OVC", "SKC",
                                                      "CLR", "NSC", "NCD", "VV"};
    for (const char* cover : covers)
        if (group.startsWith(QLatin1String(cover)))
            return true;
    return isUnobservedCloud(group);
}

// "M" marks a value below zero; "//" or nothing is a value not observed.
QString temperatureText(QStringView part) {
    if (part.isEmpty() || part.contains(u"//"))
        return QStringLiteral("--");
    return part.toString().replace('M', '-');
}

// Groups of one report: line breaks count as a single separator and the
// closing "=" is dropped; other runs of spaces still give empty groups.
QStringList groupsOf(const QString& raw) {
    static const QRegularExpression lineBreak(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    QString text = raw;
    text.replace(lineBreak, QStringLiteral(" "));
    text = text.trimmed();
    while (text.endsWith('='))
        text = text.chopped(1).trimmed();
    if (text.isEmpty())
        return {};
    return text.split(' ');
}

} // namespace

MetarData decodeMetar(const QString& raw) {
    MetarData data;
    const QStringList groups = groupsOf(raw);
    const qsizetype n = groups.size();
    qsizetype i = 0;
    auto at = [&](qsizetype index) -> const QString& {
        static const QString none;
        return index < n ? groups[index] : none;
    };
    auto skipWhile = [&](auto accepts) {
        while (i < n && accepts(groups[i]))
            ++i;
    };

    // Words before the station: the report type, a correction, AUTO.
    skipWhile([](const QString& g) { return isReportWord(g) || isCorrection(g) || g == "AUTO"; });
    if (i < n && isStation(groups[i]))
        data.station = groups[i++];
    if (i < n && groups[i].endsWith('Z'))
        data.time = groups[i++];
    skipWhile([](const QString& g) { return g == "AUTO" || isCorrection(g); });
    if (at(i) == "NIL") {
        MetarData missing;
        missing.nil = true;
        return missing;
    }

    if (i < n && (groups[i].endsWith("KT") || groups[i].endsWith("MPS"))) {
        data.wind = groups[i++];
        if (i < n && isWindVariation(groups[i]))
            data.windVariation = groups[i++];
    }

    if (i < n) {
        const QString& group = groups[i];
        if (group == "CAVOK" || group == "////" || isKilometreVisibility(group) ||
            isStatuteMileVisibility(group)) {
            data.visibility = group;
            ++i;
        } else if (isMetreVisibility(group)) {
            data.visibility = group;
            ++i;
            if (i < n && isDirectionalVisibility(groups[i]))
                ++i;
        } else if (isWholeMiles(group) && isFractionMiles(at(i + 1))) {
            data.visibility = group + ' ' + at(i + 1);
            i += 2;
        }
    }

    while (i < n && groups[i].startsWith('R') && groups[i].contains('/'))
        data.rvr.append(groups[i++]);
    while (i < n && isWeather(groups[i]))
        data.weather.append(groups[i++]);
    while (i < n && isCloud(groups[i]))
        data.clouds.append(groups[i++]);
    if (i < n && groups[i].contains('/'))
        data.tempDew = groups[i++];
    if (i < n && (groups[i].startsWith('Q') || groups[i].startsWith('A')))
        data.altimeter = groups[i++];
    return data;
}

QString MetarData::windDirection() const {
    if (!wind)
        return QStringLiteral("--");
    if (wind->startsWith("VRB"))
        return QStringLiteral("VRB");
    return wind->size() >= 3 ? wind->left(3) : QStringLiteral("--");
}

QString MetarData::windSpeed() const {
    static const QRegularExpression speedGroup(QStringLiteral("(\\d{2,3})(?:G(\\d{2,3}))?(?:KT|MPS)"));
    if (!wind)
        return QStringLiteral("--");
    const QRegularExpressionMatch match = speedGroup.match(*wind);
    if (!match.hasMatch())
        return QStringLiteral("--");
    QString speed;
    if (wind->startsWith("VRB") || wind->size() < 5)
        speed = match.captured(1);
    else if (wind->size() >= 6 && isDigit(wind->at(5)))
        speed = wind->mid(3, 3); // 100 knots or more: 090105G140KT
    else
        speed = wind->mid(3, 2);
    if (match.hasCaptured(2))
        speed += 'G' + match.captured(2);
    return speed;
}

QString MetarData::windUnit() const {
    if (!wind)
        return {};
    return wind->endsWith("MPS") ? QStringLiteral("MPS") : QStringLiteral("KT");
}

QString MetarData::temperature() const {
    if (!tempDew)
        return QStringLiteral("--");
    return temperatureText(QStringView(*tempDew).left(tempDew->indexOf('/')));
}

QString MetarData::dewpoint() const {
    if (!tempDew)
        return QStringLiteral("--");
    const QStringList parts = tempDew->split('/');
    if (parts.size() < 2)
        return QStringLiteral("--");
    // "12///" has an unobserved dew point, not an empty second part.
    if (tempDew->mid(tempDew->indexOf('/') + 1).startsWith(u"//"))
        return QStringLiteral("--");
    return temperatureText(parts[1]);
}

QString MetarData::qnhValue() const {
    if (!altimeter || altimeter->size() < 2)
        return QStringLiteral("--");
    const QString value = altimeter->mid(1);
    // Q//// is a pressure the station could not measure.
    if (value.contains(u"//"))
        return QStringLiteral("--");
    return value;
}

QString MetarData::qnhUnit() const {
    if (!altimeter)
        return {};
    return altimeter->startsWith('Q') ? QStringLiteral("hPa") : QStringLiteral("inHg");
}

std::optional<int> MetarData::visibilityMetres() const {
    if (!visibility)
        return std::nullopt;
    const QString& group = *visibility;
    if (group == "CAVOK" || group.startsWith("9999"))
        return 10000;
    if (isMetreVisibility(group))
        return group.left(4).toInt();
    if (isKilometreVisibility(group))
        return group.chopped(2).toInt() * 1000;
    if (group.endsWith("SM")) {
        const QStringList parts = group.chopped(2).split(' ');
        double miles = 0;
        for (const QString& part : parts) {
            const std::optional<double> value = statuteMiles(part);
            if (!value)
                return std::nullopt;
            miles += *value;
        }
        return int(std::lround(miles * metresPerStatuteMile));
    }
    return std::nullopt;
}

std::optional<int> MetarData::ceilingFeet() const {
    std::optional<int> ceiling;
    for (const QString& group : clouds) {
        if (!group.startsWith("BKN") && !group.startsWith("OVC") && !group.startsWith("VV"))
            continue;
        for (qsizetype at = 0; at + 3 <= group.size(); ++at) {
            if (isDigits(QStringView(group).mid(at, 3))) {
                const int height = group.mid(at, 3).toInt() * 100;
                ceiling = ceiling ? std::min(*ceiling, height) : height;
                break;
            }
        }
    }
    return ceiling;
}

QString MetarData::flightCategory() const {
    const std::optional<int> metres = visibilityMetres();
    const std::optional<int> ceiling = ceilingFeet();
    // Nothing read that could support a category: say so instead of "VFR".
    if (nil || (!metres && !ceiling))
        return QStringLiteral("--");
    auto below = [](const std::optional<int>& value, int bound) { return value && *value < bound; };
    if (below(metres, 1600) || below(ceiling, 500))
        return QStringLiteral("LIFR");
    if (below(metres, 5000) || below(ceiling, 1000))
        return QStringLiteral("IFR");
    if (below(metres, 8000) || below(ceiling, 3000))
        return QStringLiteral("MVFR");
    return QStringLiteral("VFR");
}
