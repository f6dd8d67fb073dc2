/*
 * Prefills a takeoff or landing performance form from three sources, each value tagged with where
 * it came from: the plan gives the weight and aircraft profile, the picked runway end gives length
 * and elevation, and the METAR gives QNH, temperature and the wind along the runway.
 * fillPerformance finds the picked end once and passes it to both the runway and METAR steps.
 * applyFill, editField and setHeadwind take a PerformanceFillState by value and return the changed
 * copy; a field the pilot edited is kept through automatic fills and overwritten by any other kind
 * of fill, which also clears its edited mark.
 */
#include "data/flight/performance_fill.h"

#include "data/flight/runway_choice.h"
#include "data/flight/runway_wind.h"
#include "data/weather/metar.h"

#include <cmath>

namespace {

constexpr double hectopascalsPerInchOfMercury = 33.8639;

QString whole(double value) {
    // llround rounds halves away from zero, so 1013.6 becomes "1014" and -2.5 becomes "-3".
    return QString::number(std::llround(value));
}

// "METAR EDDF 1350Z": the station and the hour and minute of the report.
QString metarSource(const MetarData& metar) {
    QString source = QStringLiteral("METAR");
    if (metar.station)
        source += ' ' + *metar.station;
    // A time "181350Z" contributes its last five characters, giving "METAR EDDF 1350Z"; a shorter
    // time is left out.
    if (metar.time && metar.time->size() >= 5)
        source += ' ' + metar.time->right(5);
    return source;
}

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text that does not parse or gives a non-finite value yields none.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void fillFromPlan(PerformanceFill& fill, const PerformanceFillInput& input) {
    if (!input.flight)
        return;
    // The mode picks the plan weight, converted to kilograms whatever the plan's unit: 150000 lb
    // becomes "68039" labelled PLAN.
    const std::optional<double> weight = input.mode == PerformanceMode::takeoff
                                             ? input.flight->takeoffWeightKg()
                                             : input.flight->landingWeightKg();
    if (weight)
        fill.values.insert(PerformanceField::weight, {whole(*weight), QStringLiteral("PLAN")});
    // The profile is set even when the plan has no weight; an unknown type gives an empty id.
    fill.aircraftProfileId = profileIdForAircraftType(input.flight->aircraftType);
}

// The picked end and its runway, when the airport has it.
std::optional<std::pair<Runway, RunwayEnd>> pickedEnd(const PerformanceFillInput& input) {
    // End idents are compared exactly, without trimming or capitals; the first runway holding that
    // end wins, and copies are returned.
    if (!input.airport || input.runwayEnd.isEmpty())
        return std::nullopt;
    for (const Runway& runway : input.airport->runways)
        for (const RunwayEnd& end : runway.ends)
            if (end.ident == input.runwayEnd)
                return std::pair{runway, end};
    return std::nullopt;
}

void fillFromRunway(PerformanceFill& fill, const PerformanceFillInput& input,
                    const std::optional<std::pair<Runway, RunwayEnd>>& picked) {
    if (!input.airport)
        return;
    if (picked) {
        const auto& [runway, end] = picked.value();
        const QString source = "RWY " + end.ident;
        // Length is whatever availableMetres gives for this runway, end and mode, rounded to whole
        // metres; the third value is true only in landing mode.
        fill.values.insert(PerformanceField::runwayLength, {whole(availableMetres(runway, end, input.mode)),
                                                            source, input.mode == PerformanceMode::landing});
        // End elevation wins and the return skips the airport's; without a picked end or its
        // elevation, the airport's is used, labelled e.g. "AIRPORT EDDF".
        if (end.elevationFeet) {
            fill.values.insert(PerformanceField::elevation, {QString::number(*end.elevationFeet), source});
            return;
        }
    }
    if (input.airport->elevationFeet)
        fill.values.insert(PerformanceField::elevation, {QString::number(*input.airport->elevationFeet),
                                                         "AIRPORT " + input.airport->ident});
}

void fillFromMetar(PerformanceFill& fill, const PerformanceFillInput& input,
                   const std::optional<std::pair<Runway, RunwayEnd>>& picked) {
    // Blank text, text that is not a METAR report, and a NIL report add nothing.
    if (input.metar.trimmed().isEmpty() || !isMetarReport(input.metar))
        return;
    const MetarData metar = decodeMetar(input.metar);
    if (metar.nil)
        return;
    const QString source = metarSource(metar);

    // Pressure is filled only when the report gives QNH; 29.92 inHg × 33.8639 = 1013.21 hPa, shown
    // as "1013".
    if (metar.altimeterLabel() == QLatin1String("QNH")) {
        if (const std::optional<double> pressure = number(metar.qnhValue())) {
            const double hectopascals = metar.qnhUnit() == QLatin1String("inHg")
                                            ? *pressure * hectopascalsPerInchOfMercury
                                            : *pressure;
            fill.values.insert(PerformanceField::qnh, {whole(hectopascals), source});
        }
    }
    if (const std::optional<double> temperature = number(metar.temperature()))
        fill.values.insert(PerformanceField::temperature, {whole(*temperature), source});

    // Wind needs the picked end's true heading, so without a picked end only pressure and
    // temperature are filled.
    if (!picked)
        return;
    const std::optional<RunwayWind> wind = runwayWind(metar, picked->second.headingTrue);
    if (!wind)
        return;
    // The field holds the size and the flag holds the sign: a headwind of -7.4 shows "7" as a
    // tailwind, and exactly zero counts as a headwind.
    fill.values.insert(PerformanceField::wind, {whole(std::abs(wind->headwind)), source});
    fill.headwind = wind->headwind >= 0;
    fill.windNote = wind->note;
    if (wind->gustHeadwind) {
        const double gust = *wind->gustHeadwind;
        // A gust headwind of -12 gives "GUST 12 KT TAIL".
        fill.gustText =
            QStringLiteral("GUST %1 KT %2").arg(whole(std::abs(gust)), gust >= 0 ? "HEAD" : "TAIL");
    }
}

} // namespace

// Only three type designators map to a profile, with A339 sharing the "a330" one; any other type,
// such as "A20N", gives an empty id.
QString profileIdForAircraftType(const QString& icaoType) {
    const QString type = icaoType.trimmed().toUpper();
    if (type == QLatin1String("A320"))
        return QStringLiteral("a320");
    if (type == QLatin1String("A339"))
        return QStringLiteral("a330");
    if (type == QLatin1String("B738"))
        return QStringLiteral("b737");
    return {};
}

PerformanceFill fillPerformance(const PerformanceFillInput& input) {
    PerformanceFill fill;
    const std::optional<std::pair<Runway, RunwayEnd>> picked = pickedEnd(input);
    fillFromPlan(fill, input);
    fillFromRunway(fill, input, picked);
    fillFromMetar(fill, input, picked);
    return fill;
}

QString& fieldText(PerformanceForm::FieldTexts& texts, PerformanceField field) {
    switch (field) {
    case PerformanceField::weight:
        return texts.weight;
    case PerformanceField::elevation:
        return texts.elevation;
    case PerformanceField::temperature:
        return texts.temperature;
    case PerformanceField::qnh:
        return texts.qnh;
    case PerformanceField::wind:
        return texts.wind;
    case PerformanceField::runwayLength:
        break;
    }
    // runwayLength is handled after the switch so that every path returns a reference; a value
    // outside the enum also lands here.
    return texts.runwayLength;
}

PerformanceFillState applyFill(PerformanceFillState state, const PerformanceFill& fill, FillKind kind) {
    for (auto it = fill.values.cbegin(); it != fill.values.cend(); ++it) {
        const PerformanceField field = it.key();
        // An automatic fill leaves an edited field as the pilot typed it; any other kind of fill
        // overwrites it and drops its edited mark.
        if (state.edited.contains(field)) {
            if (kind == FillKind::automatic)
                continue;
            state.edited.remove(field);
        }
        fieldText(state.texts, field) = it.value().text;
        state.sources.insert(field, it.value());
        // The wind direction follows only when the wind value itself is written and the fill knows
        // the sign.
        if (field == PerformanceField::wind && fill.headwind)
            state.headwind = *fill.headwind;
    }
    return state;
}

// A typed value marks the field edited and drops its source, so later automatic fills leave it
// alone.
PerformanceFillState editField(PerformanceFillState state, PerformanceField field, const QString& text) {
    fieldText(state.texts, field) = text;
    state.edited.insert(field);
    state.sources.remove(field);
    return state;
}

// Toggling head or tail counts as editing the wind field, so automatic fills keep both the wind
// value and its direction.
PerformanceFillState setHeadwind(PerformanceFillState state, bool headwind) {
    state.headwind = headwind;
    state.edited.insert(PerformanceField::wind);
    state.sources.remove(PerformanceField::wind);
    return state;
}
