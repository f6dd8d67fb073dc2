/*
 * Reads SIGMET and AIRMET advisories from the weather API's JSON. listFromAnswer checks that the
 * answer is an array and passes each element to fromJson, which reads the type, hazard, validity
 * times, raw text and altitude bounds. sentKey lets a field be found under any of its key names.
 * classifyHazard turns hazard text into the enum, hazardLabel turns the enum back into a badge
 * word, and altitudeRange formats the bounds for display.
 */
#include "data/weather/sigmet.h"

#include "core/app_error.h"
#include "data/weather/weather_fields.h"

using weatherfields::present;

namespace {

// No advisory reaches beyond this, in feet; anything larger is a broken value.
constexpr qint64 highestAltitudeFeet = 1000000;

// The first of several names the key is sent under.
const char* sentKey(const Json& object, std::initializer_list<const char*> keys) {
    // Keys are tried in the order given, and the first that is present wins.
    for (const char* key : keys)
        if (present(object, key))
            return key;
    // When no name is present the first is returned, so the read that follows looks up an absent
    // key.
    return *keys.begin();
}

std::optional<int> altitude(const Json& entry, std::initializer_list<const char*> keys) {
    // Values are limited to a million feet, so the result fits in an int.
    const std::optional<qint64> feet =
        weatherfields::readWholeNumber(entry, sentKey(entry, keys), highestAltitudeFeet);
    return feet ? std::optional<int>(int(*feet)) : std::nullopt;
}

} // namespace

QString hazardLabel(SigmetHazard hazard) {
    switch (hazard) {
    case SigmetHazard::turb:
        return QStringLiteral("TURB");
    case SigmetHazard::ice:
        return QStringLiteral("ICE");
    case SigmetHazard::conv:
        return QStringLiteral("CONV");
    case SigmetHazard::ifr:
        return QStringLiteral("IFR");
    case SigmetHazard::mtn:
        return QStringLiteral("MTN");
    case SigmetHazard::ash:
        return QStringLiteral("ASH");
    case SigmetHazard::other:
        break;
    }
    return QStringLiteral("OTHER");
}

SigmetHazard classifyHazard(const QString& text) {
    const QString hazard = text.toUpper();
    // The tests run in this order and the first hit wins, so "TURB ICE" is turbulence and
    // "CONVECTIVE" is convection.
    if (hazard.contains("TURB"))
        return SigmetHazard::turb;
    if (hazard.contains("ICE") || hazard.contains("ICING"))
        return SigmetHazard::ice;
    if (hazard.contains("CONV") || hazard.contains("TS"))
        return SigmetHazard::conv;
    if (hazard.contains("IFR") || hazard.contains("MT"))
        return SigmetHazard::ifr;
    if (hazard.contains("ASH"))
        return SigmetHazard::ash;
    return SigmetHazard::other;
}

QString SigmetAirmetEntry::altitudeRange() const {
    if (!altLow && !altHigh)
        return {};
    // A missing lower bound shows as SFC; a missing upper bound leaves the text after the dash
    // empty, as in "10000ft - ".
    const QString lower = altLow ? QString::number(*altLow) + "ft" : QStringLiteral("SFC");
    const QString upper = altHigh ? QString::number(*altHigh) + "ft" : QString();
    return lower + " - " + upper;
}

SigmetAirmetEntry SigmetAirmetEntry::fromJson(const Json& entry) {
    json::requireObject(entry, QStringLiteral("an advisory"));
    SigmetAirmetEntry advisory;
    // Some feeds send the type and the hazard as numbers; their text is read.
    const QString type = weatherfields::readText(entry, sentKey(entry, {"airsigType", "airSigmetType"}));
    // Any type text containing SIGMET, in any case, makes a SIGMET; everything else, including an
    // empty text, makes an AIRMET.
    advisory.severity = type.toUpper().contains("SIGMET") ? SigmetSeverity::sigmet : SigmetSeverity::airmet;
    advisory.hazard = classifyHazard(weatherfields::readText(entry, "hazard"));
    // A missing validity time becomes an empty text.
    advisory.validTimeFrom = weatherfields::readTime(entry, "validTimeFrom").value_or(QString());
    advisory.validTimeTo = weatherfields::readTime(entry, "validTimeTo").value_or(QString());
    advisory.rawText = json::readString(entry, sentKey(entry, {"rawAirSigmet", "rawText"}));
    advisory.altLow = altitude(entry, {"altLow1", "altitudeLow1", "altitudeLo1"});
    advisory.altHigh = altitude(entry, {"altHi1", "altitudeHi1"});
    return advisory;
}

QList<SigmetAirmetEntry> SigmetAirmetEntry::listFromAnswer(const Json& answer) {
    if (!answer.is_array())
        throw AppError("TypeError: the SIGMET/AIRMET answer should be an array but is " +
                       json::typeName(answer));
    QList<SigmetAirmetEntry> list;
    list.reserve(qsizetype(answer.size()));
    // Entries are read in order, and the first malformed one raises, so no partial list is
    // returned.
    for (const Json& entry : answer)
        list.append(fromJson(entry));
    return list;
}
