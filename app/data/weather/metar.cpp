/*
 * Decodes a raw METAR into MetarData in one left-to-right pass over its groups. Starting at the
 * station found by stationIndex, it takes in order the time, NIL, wind, visibility, runway visual
 * range, weather, clouds, temperature and dew point, and altimeter, each optional. A group that
 * fits none of the remaining slots leaves the rest undecoded. The group tests come from
 * metargroups. MetarData's accessors turn the stored groups into display texts and figures, using
 * "--" for anything absent. flightCategory combines visibility and ceiling.
 */
#include "data/weather/metar.h"

#include "data/weather/metar_groups.h"

#include <algorithm>
#include <cmath>

using namespace metargroups;

namespace {

constexpr double metresPerStatuteMile = 1609.344;

// "M" marks a value below zero; "//", "M" alone or nothing is a value not
// observed.
QString temperatureText(QStringView part) {
    QStringView figures = part.startsWith('M') ? part.mid(1) : part;
    // More than three figures, or figures that are not all digits, count as not observed: "M05"
    // gives "-05", "12" gives "12" and "//" gives "--".
    if (figures.size() > 3 || !isDigits(figures))
        return QStringLiteral("--");
    return part.toString().replace('M', '-');
}

// Whether the group after a not-observed one still belongs to the weather,
// the clouds or the temperature. If not, the not-observed group is itself
// where the temperature stands: "/////" before the altimeter.
bool continuesBeforeAltimeter(const QString& next) {
    return isWeather(next) || isCloud(next) || isNotObserved(next) || isTemperature(next);
}

} // namespace

bool isMetarReport(const QString& raw) {
    // Accepts a text only when some group can be taken as the station, the same test decodeMetar
    // needs before it decodes anything.
    return stationIndex(groupsOf(raw)).has_value();
}

MetarData decodeMetar(const QString& raw) {
    MetarData data;
    const QStringList groups = groupsOf(raw);
    const std::optional<qsizetype> station = stationIndex(groups);
    // Without a station every field stays empty, so the accessors give "--" or empty text.
    if (!station)
        return data;
    const qsizetype n = groups.size();
    qsizetype i = *station;
    // Returns an empty string past the end, so lookaheads such as at(i + 1) need no bounds check.
    auto at = [&](qsizetype index) -> const QString& {
        static const QString none;
        return index < n ? groups[index] : none;
    };
    auto skipWhile = [&](auto accepts) {
        while (i < n && accepts(groups[i]))
            ++i;
    };

    data.station = groups[i++];
    skipWhile(isCorrection);
    // The time is any group ending in Z that directly follows the station and corrections, such as
    // "121550Z".
    if (i < n && groups[i].endsWith('Z'))
        data.time = groups[i++];
    skipWhile(isReportMarker);
    if (at(i) == "NIL") {
        // A NIL report stores nothing more, and flightCategory then answers "--".
        data.nil = true;
        return data;
    }

    if (i < n && isWind(groups[i])) {
        data.wind = groups[i++];
        if (i < n && isWindVariation(groups[i]))
            data.windVariation = groups[i++];
    }

    if (i < n) {
        const QString& group = groups[i];
        if (group == "CAVOK" || group == "////" || group == "////NDV" || isKilometreVisibility(group) ||
            isStatuteMileVisibility(group)) {
            data.visibility = group;
            ++i;
        } else if (metreVisibility(group)) {
            data.visibility = group;
            ++i;
            // A group that isDirectionalVisibility accepts after the prevailing visibility is
            // consumed but not stored.
            if (i < n && isDirectionalVisibility(groups[i]))
                ++i;
            else if (group == "9999" && at(i) == "CAVOK")
                *data.visibility += ' ' + groups[i++];
        } else if (isWholeMiles(group) && isFractionMiles(at(i + 1))) {
            data.visibility = group + ' ' + at(i + 1);
            i += 2;
        }
    }

    // Runway visual range is any group starting with R that contains '/', such as "R27L/0600".
    while (i < n && groups[i].startsWith('R') && groups[i].contains('/'))
        data.rvr.append(groups[i++]);
    // Not-observed groups of up to three slashes stand for present weather;
    // longer ones for the visibility or the clouds, kept with the clouds.
    while (i < n && (isWeather(groups[i]) || (isNotObserved(groups[i]) && groups[i].size() <= 3 &&
                                              continuesBeforeAltimeter(at(i + 1)))))
        data.weather.append(groups[i++]);
    while (i < n && (isCloud(groups[i]) || (isNotObserved(groups[i]) && continuesBeforeAltimeter(at(i + 1)))))
        data.clouds.append(groups[i++]);
    // Weather, clouds and not-observed groups were consumed above, so the next group with a '/' is
    // taken as temperature and dew point, such as "M05/M10".
    if (i < n && (groups[i].contains('/') || groups[i] == "M"))
        data.tempDew = groups[i++];
    if (i < n && isAltimeter(groups[i])) {
        if (isAltimeterRest(groups[i], at(i + 1))) {
            // The two groups are joined with a space, which qnhValue removes again.
            data.altimeter = groups[i] + ' ' + groups[i + 1];
            i += 2;
        } else {
            data.altimeter = groups[i++];
        }
    }
    // Whatever follows (remarks, with or without RMK, and trends) is not
    // decoded.
    return data;
}

QString MetarData::windDirection() const {
    if (!wind)
        return QStringLiteral("--");
    if (wind->startsWith("VRB"))
        return QStringLiteral("VRB");
    // The first three characters: "27015KT" gives "270".
    return wind->size() >= 3 ? wind->left(3) : QStringLiteral("--");
}

QString MetarData::windSpeed() const {
    if (!wind)
        return QStringLiteral("--");
    const std::optional<WindFigures> figures = windFigures(*wind);
    if (!figures)
        return QStringLiteral("--");
    // The speed alone, or the speed and gust joined by G: "15" or "15G25".
    if (figures->gust.isEmpty())
        return figures->speed;
    return figures->speed + 'G' + figures->gust;
}

QString MetarData::windUnit() const {
    if (!wind)
        return {};
    return wind->endsWith("MPS") ? QStringLiteral("MPS") : QStringLiteral("KT");
}

QString MetarData::temperature() const {
    if (!tempDew)
        return QStringLiteral("--");
    // The temperature is the part before the first '/': "M05/M10" gives "-05".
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
    // Drops the one-letter prefix, or three letters for QFE: "Q1013" gives "1013", and "A2992"
    // gives "2992" before the point is inserted.
    QString value = altimeter->mid(altimeterLabel() == "QFE" ? 3 : 1).remove(' ');
    // Q//// is a pressure the station could not measure.
    if (value.isEmpty() || value.contains('/'))
        return QStringLiteral("--");
    // Inches of mercury are sent in hundredths: A2992 is 29.92.
    if (altimeter->startsWith('A') && value.size() == 4 && isDigits(value))
        value.insert(2, '.');
    return value;
}

QString MetarData::qnhUnit() const {
    if (!altimeter)
        return {};
    // Any group starting with Q, QFE included, is hPa. Every other group, such as A2992, is inHg.
    return altimeter->startsWith('Q') ? QStringLiteral("hPa") : QStringLiteral("inHg");
}

QString MetarData::altimeterLabel() const {
    return altimeter && altimeter->startsWith("QFE") ? QStringLiteral("QFE") : QStringLiteral("QNH");
}

std::optional<int> MetarData::visibilityMetres() const {
    if (!visibility)
        return std::nullopt;
    const QString& group = *visibility;
    // "9999" and CAVOK both count as 10000 m, the highest figure reported.
    if (group == "CAVOK" || group.startsWith("9999"))
        return 10000;
    if (const std::optional<int> metres = metreVisibility(group))
        return metres;
    if (isKilometreVisibility(group))
        return group.chopped(2).toInt() * 1000;
    if (group.endsWith("SM")) {
        // If statuteMiles reads "1 1/2SM" as 1 and 0.5, the sum is 1.5 × 1609.344 = 2414.016,
        // rounded to 2414 m. Any part it cannot read makes the whole visibility unknown.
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
        // In a BKN, OVC or VV group the first run of three digits is the height in hundreds of
        // feet, so OVC008 gives 800. The lowest such layer wins, and FEW and SCT never form a
        // ceiling.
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
    // A missing figure is never below a bound, so when one figure is missing the category rests on
    // the other alone.
    auto below = [](const std::optional<int>& value, int bound) { return value && *value < bound; };
    // Checked from worst to best, so the lower of the two sets the category. Example: 3000 m under
    // BKN008 passes the LIFR bounds, but 3000 < 5000 makes it IFR.
    if (below(metres, 1600) || below(ceiling, 500))
        return QStringLiteral("LIFR");
    if (below(metres, 5000) || below(ceiling, 1000))
        return QStringLiteral("IFR");
    if (below(metres, 8000) || below(ceiling, 3000))
        return QStringLiteral("MVFR");
    return QStringLiteral("VFR");
}
