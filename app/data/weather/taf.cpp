/*
 * Builds TafData from the weather API's JSON. fromAnswer takes the first element of the array;
 * fromJson checks the types of the header fields, keeps the raw text and reads each forecast
 * period with readForecast. Period fields are rebuilt into text groups: wind as direction/speed
 * with an optional gust and KT, visibility with SM, and each cloud as cover plus a three-digit
 * base in hundreds of feet. Whether cloud bases arrive in feet or in hundreds of feet is decided
 * once for the whole TAF and passed to every period.
 */
#include "data/weather/taf.h"

#include "core/app_error.h"
#include "core/json_text.h"
#include "data/weather/weather_fields.h"

#include <algorithm>

using weatherfields::present;

namespace {

// Highest cloud base a TAF can state, in feet (three digits of hundreds).
constexpr qint64 highestCloudBaseFeet = 99900;

QString textOf(const Json& object, const char* key, const QString& fallback = {}) {
    const Json* value = present(object, key);
    return value ? json::valueText(*value) : fallback;
}

// Directions are sent as plain numbers (50); a TAF writes them in three
// digits (050). VRB and other texts stay as sent.
QString windDirectionText(const QString& direction) {
    bool number = false;
    const int degrees = direction.toInt(&number);
    // "50" becomes "050". "VRB" and signed texts such as "+50", which toInt would accept, stay as
    // sent.
    if (!number || degrees < 0 || direction.startsWith('+') || direction.startsWith('-'))
        return direction;
    return QStringLiteral("%1").arg(degrees, 3, 10, QLatin1Char('0'));
}

// The weather data API sends visibilities in statute miles without the unit
// (2.49, 1/2), "more than" as a trailing plus (6+); shown as a TAF writes
// them: 2.49SM, 1/2SM, P6SM. Anything else stays as sent.
QString visibilityText(const QString& sent) {
    static const QString figureCharacters = QStringLiteral("0123456789./ ");
    // A figure starts and ends with a digit and holds only digits, points, slashes and spaces, so
    // "2.49" and "1 1/2" pass and "6+" does not.
    auto isFigure = [](const QString& text) {
        return !text.isEmpty() && text.front().isDigit() && text.back().isDigit() &&
               std::all_of(text.begin(), text.end(), [](QChar c) { return figureCharacters.contains(c); });
    };
    const QString text = sent.trimmed();
    // "6+" becomes "P6SM".
    if (text.endsWith('+') && isFigure(text.chopped(1)))
        return 'P' + text.chopped(1) + "SM";
    if (isFigure(text))
        return text + "SM";
    return sent;
}

std::optional<QString> optionalTextOf(const Json& object, const char* key) {
    const Json* value = present(object, key);
    return value ? std::optional<QString>(json::valueText(*value)) : std::nullopt;
}

// The first key is preferred, then the second; the result is empty when neither gives a time.
QString firstTime(const Json& object, const char* key, const char* otherKey) {
    if (std::optional<QString> time = weatherfields::readTime(object, key))
        return *time;
    return weatherfields::readTime(object, otherKey).value_or(QString());
}

// Cloud bases: the weather data API in its epoch-second form sends feet
// (2500), the other form hundreds of feet (25); both show as BKN025.
QString cloudGroup(const Json& cloud, bool basesInFeet) {
    const QString cover = textOf(cloud, "cover");
    if (cover.isEmpty())
        return {};
    // A cover without a base, such as "SKC", stays on its own.
    if (!present(cloud, "base"))
        return cover;
    QString base;
    if (basesInFeet) {
        const qint64 feet = *weatherfields::readWholeNumber(cloud, "base", highestCloudBaseFeet);
        if (feet < 0)
            throw AppError(QStringLiteral("RangeError: cloud base %1 ft is below the ground").arg(feet));
        // Feet are cut to whole hundreds: both 2500 and 2550 give "25", then BKN025.
        base = QString::number(feet / 100);
    } else {
        base = json::valueText(cloud.at("base"));
    }
    // rightJustified pads "25" to "025" but does not cut a longer figure.
    return cover + base.rightJustified(3, '0');
}

TafForecast readForecast(const Json& period, bool basesInFeet) {
    json::requireObject(period, QStringLiteral("a forecast period"));
    TafForecast forecast;
    forecast.changeType = textOf(period, "fcstChange").trimmed();
    forecast.timeFrom = firstTime(period, "timeFrom", "validTimeFrom");
    forecast.timeTo = firstTime(period, "timeTo", "validTimeTo");
    // A wind is only written when both the direction and the speed are present: "050/10G20KT".
    if (present(period, "wdir") && present(period, "wspd")) {
        QString wind = windDirectionText(textOf(period, "wdir")) + '/' + textOf(period, "wspd");
        if (present(period, "wgst"))
            wind += 'G' + textOf(period, "wgst");
        forecast.wind = wind + "KT";
    }
    if (const Json* visibility = present(period, "visib"))
        forecast.visibility = visibilityText(json::valueText(*visibility));
    forecast.weather = optionalTextOf(period, "wxString");
    if (const Json* clouds = present(period, "clouds")) {
        if (!clouds->is_array())
            throw AppError("TypeError: field \"clouds\" should be an array but is " +
                           json::typeName(*clouds));
        for (const Json& cloud : *clouds) {
            // Entries that are not objects are skipped, while a "clouds" field that is not an
            // array raises.
            if (!cloud.is_object())
                continue;
            const QString group = cloudGroup(cloud, basesInFeet);
            if (!group.isEmpty())
                forecast.clouds.append(group);
        }
    }
    // The digits of the change type give the probability: "PROB30" gives 30. Without digits, or
    // with more than three, the separate "probability" field is read, limited to 100.
    if (forecast.changeType.startsWith("PROB")) {
        QString digits;
        for (QChar c : forecast.changeType)
            if (c.isDigit())
                digits.append(c);
        if (!digits.isEmpty() && digits.size() <= 3)
            forecast.probability = digits.toInt();
        else if (std::optional<qint64> probability =
                     weatherfields::readWholeNumber(period, "probability", 100))
            forecast.probability = int(*probability); // "PROB" with the figure apart
    }
    return forecast;
}

} // namespace

TafData TafData::fromJson(const Json& taf) {
    json::requireObject(taf, QStringLiteral("the TAF"));
    // Checked for their types, not kept.
    if (!present(taf, "icaoId"))
        json::readOptionalString(taf, "stationId");
    else
        json::readOptionalString(taf, "icaoId");
    weatherfields::readTime(taf, "issueTime");
    weatherfields::readTime(taf, "validTimeFrom");
    weatherfields::readTime(taf, "validTimeTo");

    TafData data;
    data.rawTaf = present(taf, "rawTAF") ? json::readString(taf, "rawTAF") : json::readString(taf, "rawOb");
    const Json* periods = present(taf, "fcsts");
    if (periods && !periods->is_array())
        throw AppError("TypeError: field \"fcsts\" should be an array but is " + json::typeName(*periods));
    // A single epoch time in the header or in any period switches every period to bases in feet.
    bool basesInFeet = weatherfields::isEpochTime(taf, "validTimeFrom") ||
                       weatherfields::isEpochTime(taf, "validTimeTo") ||
                       weatherfields::isEpochTime(taf, "issueTime");
    if (periods)
        for (const Json& period : *periods)
            basesInFeet =
                basesInFeet || (period.is_object() && (weatherfields::isEpochTime(period, "timeFrom") ||
                                                       weatherfields::isEpochTime(period, "timeTo")));
    // This second pass runs only after the unit of the bases is known, so early periods use the
    // same setting as later ones.
    if (periods)
        for (const Json& period : *periods)
            data.forecasts.append(readForecast(period, basesInFeet));
    return data;
}

TafData TafData::fromAnswer(const Json& answer) {
    if (!answer.is_array())
        throw AppError("TypeError: the TAF answer should be an array but is " + json::typeName(answer));
    // An empty array raises; of several TAFs only the first is read.
    if (answer.empty())
        throw AppError(QStringLiteral("No TAF was sent for the station"));
    return fromJson(answer.front());
}
