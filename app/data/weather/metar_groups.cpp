/*
 * Recognises single METAR groups and reads figures out of some of them. groupsOf cleans the raw
 * text and splits it into groups, and stationIndex skips the leading report-type, correction and
 * AUTO words to find the station. Each other function tests one group on its own for one kind:
 * wind, visibility, weather, cloud, temperature or pressure. Most return a bool; windFigures,
 * metreVisibility and statuteMiles return the values they read. The only shared state is two
 * regular expressions compiled once, and isAltimeterRest is the one test that looks at two groups
 * together.
 */
#include "data/weather/metar_groups.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace metargroups {

namespace {

bool isCapital(QChar c) {
    return c >= 'A' && c <= 'Z';
}
bool isDigit(QChar c) {
    return c >= '0' && c <= '9';
}
// An empty text is not slashes, so callers that accept an empty value test for it separately.
bool isSlashes(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c == '/'; });
}
bool isCompassPoint(QChar c) {
    return c == 'N' || c == 'E' || c == 'S' || c == 'W';
}

bool isReportWord(const QString& group) {
    return group == "METAR" || group == "SPECI";
}

// Two or three digits.
bool isSpeed(QStringView text) {
    // "015" and "15" pass; "5" and "1000" fail.
    return (text.size() == 2 || text.size() == 3) && isDigits(text);
}

// The fifteen phenomena every report has always been read by.
constexpr std::array<const char*, 15> commonPhenomena = {"RA", "SN", "DZ", "GR", "GS", "FG", "BR", "HZ",
                                                         "TS", "SH", "FZ", "SQ", "FC", "SS", "DS"};

// A whole present-weather group in the ICAO code form: intensity or
// proximity, a descriptor, then one or more phenomena.
bool isCodedWeather(const QString& group) {
    // Every part of the pattern is optional, so "VCSH" matches as VC plus the SH descriptor with
    // no phenomenon, and "+TSRA" as "+", "TS" and "RA". The size check below rejects "" and a lone
    // sign.
    static const QRegularExpression code(
        QStringLiteral("^(?:[+-]|VC)?(?:MI|BC|PR|DR|BL|SH|TS|FZ)?"
                       "(?:DZ|RA|SN|SG|IC|PL|GR|GS|UP|BR|FG|FU|VA|DU|SA|HZ|PY|PO|SQ|FC|SS|DS)*$"));
    // Neither of these fits the code form, so both are accepted before the pattern is tried.
    if (group == "NSW" || group == "//")
        return true;
    return group.size() >= 2 && code.match(group).hasMatch();
}

// Cloud groups of automatic stations that could not observe the amount or
// the type: //////, //////CB, //////TCU, ///015, ///015CB.
bool isUnobservedCloud(const QString& group) {
    // The layout is three slashes for the amount, three characters for the height, then an
    // optional type; for "///015CB" the height is "015" and the type is "CB".
    if (group.size() < 6 || !group.startsWith("///"))
        return false;
    const QStringView height = QStringView(group).mid(3, 3);
    if (height != u"///" && !isDigits(height))
        return false;
    const QStringView type = QStringView(group).mid(6);
    return type.isEmpty() || type == u"CB" || type == u"TCU" || type == u"///";
}

// One value of a temperature group: 15, M02, "//" or nothing (not
// observed), "M" (missing).
bool isTemperatureValue(QStringView value) {
    // An empty value is the missing dewpoint of "12/".
    if (value.isEmpty() || value == u"M" || isSlashes(value))
        return true;
    // One leading M is the minus sign: "M02" leaves "02", which must be one or two digits.
    if (value.startsWith('M'))
        value = value.mid(1);
    return value.size() <= 2 && isDigits(value);
}

// A pressure figure: 1013, 1010.3, 2992; or slashes when not measured.
bool isPressureFigure(QStringView text) {
    if (isSlashes(text))
        return true;
    // The text is split at the first point, so "1010.3" gives "1010" and "3". "1010." fails
    // because its empty right part is no digits, and a second point fails the same way.
    const qsizetype point = text.indexOf('.');
    if (point < 0)
        return isDigits(text);
    return isDigits(text.left(point)) && isDigits(text.mid(point + 1));
}

} // namespace

QStringList groupsOf(const QString& raw) {
    // A line break and the blanks around it become one space, so a report wrapped over several
    // lines splits the same as one written on a single line.
    static const QRegularExpression lineBreak(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    QString text = raw;
    text.replace(lineBreak, QStringLiteral(" "));
    // A byte order mark some services put before the text.
    text.remove(QChar(0xFEFF));
    text = text.trimmed();
    // The loop drops several closing marks and the blanks between them: "Q1013 = =" ends at
    // "Q1013".
    while (text.endsWith('='))
        text = text.chopped(1).trimmed();
    // Splitting an empty text would give one empty group instead of none.
    if (text.isEmpty())
        return {};
    return text.split(' ');
}

std::optional<qsizetype> stationIndex(const QStringList& groups) {
    // Any number of these words, in any order, are passed: for "METAR COR AUTO EDDF" the result is
    // 3.
    qsizetype i = 0;
    while (i < groups.size() &&
           (isReportWord(groups[i]) || isCorrection(groups[i]) || groups[i] == QLatin1String("AUTO")))
        ++i;
    // The result is none when only such words are present or when the next group is no station.
    if (i < groups.size() && isStation(groups[i]))
        return i;
    return std::nullopt;
}

bool isDigits(QStringView text) {
    // Only ASCII digits count, and an empty text is no number.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

bool isStation(const QString& group) {
    return group.size() == 4 && isCapital(group[0]) &&
           std::all_of(group.begin() + 1, group.end(), [](QChar c) { return isCapital(c) || isDigit(c); });
}

bool isCorrection(const QString& group) {
    // Any capital letter may follow "CC", not only A, B or C.
    return group == "COR" || (group.size() == 3 && group.startsWith("CC") && isCapital(group[2]));
}

bool isReportMarker(const QString& group) {
    return group == "AUTO" || group == "RTD" || group == "AMD" || isCorrection(group);
}

std::optional<WindFigures> windFigures(const QString& group) {
    QStringView body(group);
    // At most one unit is removed; a group without a unit is read as it stands.
    for (const char16_t* unit : {u"KTS", u"KT", u"MPS"}) {
        if (body.endsWith(QStringView(unit))) {
            body.chop(QStringView(unit).size());
            break;
        }
    }
    // For "24015G25KT" the body is "24015G25", the direction "240" and the rest "015G25"; 'G' is
    // at 3, so the speed is "015" and the gust "25".
    const QStringView direction = body.left(3);
    if (direction.size() < 3 || (direction != u"VRB" && !isDigits(direction)))
        return std::nullopt;
    const QStringView rest = body.mid(3);
    const qsizetype gustMark = rest.indexOf('G');
    const QStringView speed = gustMark < 0 ? rest : rest.left(gustMark);
    const QStringView gust = gustMark < 0 ? QStringView() : rest.mid(gustMark + 1);
    // A trailing "G" leaves an empty gust, which isSpeed rejects.
    if (!isSpeed(speed) || (gustMark >= 0 && !isSpeed(gust)))
        return std::nullopt;
    return WindFigures{direction.toString(), speed.toString(), gust.toString()};
}

bool isWind(const QString& group) {
    // A group ending in a unit counts as wind even when its figures cannot be read, as in
    // "/////KT"; the figures are only needed for groups without a unit.
    return group.endsWith("KT") || group.endsWith("KTS") || group.endsWith("MPS") ||
           windFigures(group).has_value();
}

bool isWindVariation(const QString& group) {
    // "240V300": seven characters with 'V' in the fourth place.
    return group.size() == 7 && group[3] == 'V' && isDigits(QStringView(group).left(3)) &&
           isDigits(QStringView(group).mid(4));
}

std::optional<int> metreVisibility(const QString& group) {
    QStringView figures(group);
    // Each branch removes one marker according to the size, and what is left must be four digits:
    // "9999NDV" gives 9999, "4000M" 4000, "M0400" 400, "9000N" and "1500SW" their figures, and a
    // bare "0800" gives 800.
    if (figures.size() == 7 && figures.endsWith(u"NDV"))
        figures.chop(3);
    else if (figures.size() == 5 && figures.endsWith('M'))
        figures.chop(1);
    else if (figures.size() == 5 && figures.startsWith('M'))
        figures = figures.mid(1);
    else if ((figures.size() == 5 || figures.size() == 6) &&
             std::all_of(figures.begin() + 4, figures.end(), isCompassPoint))
        figures.truncate(4);
    if (figures.size() != 4 || !isDigits(figures))
        return std::nullopt;
    return figures.toInt();
}

bool isDirectionalVisibility(const QString& group) {
    // One or more compass letters must follow the four digits, so "1500" alone is not directional.
    if (group.size() < 5 || !isDigits(QStringView(group).left(4)))
        return false;
    return std::all_of(group.begin() + 4, group.end(), isCompassPoint);
}

bool isKilometreVisibility(const QString& group) {
    // One or two digits before "KM": "5KM" and "10KM".
    return (group.size() == 3 || group.size() == 4) && group.endsWith("KM") &&
           isDigits(QStringView(group).chopped(2));
}

std::optional<double> statuteMiles(QStringView number) {
    // The sign is dropped and only the figure is returned, so "P6" gives 6 and "M1/4" gives 0.25.
    if (number.startsWith('P') || number.startsWith('M'))
        number = number.mid(1);
    const qsizetype slash = number.indexOf('/');
    // Whole miles have at most two digits: "10" gives 10 and "100" gives none.
    if (slash < 0)
        return number.size() <= 2 && isDigits(number) ? std::optional<double>(number.toInt()) : std::nullopt;
    const QStringView numerator = number.left(slash);
    const QStringView denominator = number.mid(slash + 1);
    // The numerator is one digit and the denominator one or two digits and not zero: "1/2" gives
    // 0.5, "3/16" gives 0.1875, and "1/0" gives none.
    if (numerator.size() != 1 || !isDigits(numerator) || denominator.size() > 2 || !isDigits(denominator) ||
        denominator.toInt() == 0)
        return std::nullopt;
    return double(numerator.toInt()) / denominator.toInt();
}

bool isStatuteMileVisibility(const QString& group) {
    // "1 1/2SM" reaches this as two groups: "1", which isWholeMiles accepts, and "1/2SM".
    return group.endsWith("SM") && statuteMiles(QStringView(group).chopped(2)).has_value();
}

bool isWholeMiles(const QString& group) {
    return group.size() == 1 && isDigit(group[0]);
}

bool isFractionMiles(const QString& group) {
    // Only an unsigned fraction can be the second half of "1 1/2SM"; "M1/4SM" is a whole
    // visibility on its own.
    return group.endsWith("SM") && group.contains('/') && !group.startsWith('P') && !group.startsWith('M') &&
           isStatuteMileVisibility(group);
}

bool isWeather(const QString& group) {
    // Signs and VC are accepted at once. The phenomenon test then matches anywhere in the group,
    // so "SHRA" is caught by "RA". Only groups that neither test catches, such as "PL" or "VA",
    // reach the full pattern.
    if (group.startsWith('+') || group.startsWith('-') || group.startsWith("VC"))
        return true;
    for (const char* phenomenon : commonPhenomena)
        if (group.contains(QLatin1String(phenomenon)))
            return true;
    return isCodedWeather(group);
}

bool isCloud(const QString& group) {
    // The test looks only at the start of the group: "BKN025CB", "VV003" and "NSC" all pass.
    static const std::array<const char*, 9> covers = {"FEW", "SCT", "BKN", "OVC", "SKC",
                                                      "CLR", "NSC", "NCD", "VV"};
    for (const char* cover : covers)
        if (group.startsWith(QLatin1String(cover)))
            return true;
    return isUnobservedCloud(group);
}

bool isNotObserved(const QString& group) {
    // A single slash is not enough; it takes at least two.
    return (group.size() >= 2 && isSlashes(group)) || group == "////NDV";
}

bool isTemperature(const QString& group) {
    if (group == "M")
        return true;
    // The group is split at the first slash: "M02/M09" gives "M02" and "M09", "17///" gives "17"
    // and "//", and "12/" gives "12" and "".
    const qsizetype slash = group.indexOf('/');
    if (slash < 0)
        return false;
    const QStringView dewpoint = QStringView(group).mid(slash + 1);
    return isTemperatureValue(QStringView(group).left(slash)) && isTemperatureValue(dewpoint);
}

bool isAltimeter(const QString& group) {
    // QFE is tested first because "QFE907.1" also starts with 'Q', and "FE907.1" is no pressure
    // figure.
    if (group.startsWith("QFE"))
        return group.size() > 3 && isPressureFigure(QStringView(group).mid(3));
    return (group.startsWith('Q') || group.startsWith('A')) && group.size() > 1 &&
           isPressureFigure(QStringView(group).mid(1));
}

bool isAltimeterRest(const QString& group, const QString& rest) {
    // Only short halves made of digits, such as "Q1", "Q10" or "Q101", can be continued, and
    // together the two parts must hold four digits: "Q1" and "007" make 1 + 3.
    if (!isAltimeter(group) || group.size() > 4 || !isDigits(QStringView(group).mid(1)))
        return false;
    return isDigits(rest) && group.size() - 1 + rest.size() == 4;
}

} // namespace metargroups
