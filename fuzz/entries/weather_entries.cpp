// The weather readers as the weather screen uses them: the METAR text as the
// station service sends it, the TAF and advisory answers of the weather data
// API, and the display texts made from what was read.
#include "weather_entries.h"

#include "data/weather/metar.h"
#include "data/weather/sigmet.h"
#include "data/weather/taf.h"
#include "data/weather/weather_time_text.h"
#include "entry_support.h"

namespace avilune::fuzzing {

// The text is trimmed before decoding. Most accessors are called only to exercise them. The flight
// category must be one of five known labels, and a visibility, when present, must not be negative.
std::optional<std::string> readMetar(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const MetarData metar = decodeMetar(QString::fromUtf8(bytesOf(bytes)).trimmed());
        metar.windDirection();
        metar.windSpeed();
        metar.windUnit();
        metar.temperature();
        metar.dewpoint();
        metar.qnhValue();
        metar.qnhUnit();
        const QString category = metar.flightCategory();
        // The "--" label is accepted beside the four categories.
        if (!QStringList{"VFR", "MVFR", "IFR", "LIFR", "--"}.contains(category))
            return "unknown flight category " + category.toStdString();
        const std::optional<int> visibility = metar.visibilityMetres();
        if (visibility && *visibility < 0)
            return "negative visibility " + std::to_string(*visibility);
        metar.ceilingFeet();
        return std::nullopt;
    });
}

// Reads the TAF answer and formats each forecast's start and end times. The results are discarded,
// so only a crash or an exception other than AppError counts.
std::optional<std::string> readTaf(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const TafData taf = TafData::fromAnswer(json::parseBytes(bytesOf(bytes)));
        for (const TafForecast& forecast : taf.forecasts) {
            weatherTimeText(forecast.timeFrom);
            weatherTimeText(forecast.timeTo);
        }
        return std::nullopt;
    });
}

// Reads the advisory list and builds each entry's altitude range, hazard label and validity times.
// These are exercised only; nothing is compared.
std::optional<std::string> readSigmetAirmet(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const QList<SigmetAirmetEntry> entries =
            SigmetAirmetEntry::listFromAnswer(json::parseBytes(bytesOf(bytes)));
        for (const SigmetAirmetEntry& entry : entries) {
            entry.altitudeRange();
            hazardLabel(entry.hazard);
            weatherTimeText(entry.validTimeFrom);
            weatherTimeText(entry.validTimeTo);
        }
        return std::nullopt;
    });
}

} // namespace avilune::fuzzing
