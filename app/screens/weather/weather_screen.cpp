/*
 * Fetches and shows one airport's weather: the METAR raw and decoded, the network's ATIS, the TAF
 * with its periods, and the SIGMETs and AIRMETs. fetch checks the typed code, drops a different
 * airport's results, and starts load as a detached coroutine that waits on four service requests
 * and keeps only the newest fetch's answers. load stores the answers and the failure list, then
 * emits resultsChanged, which syncRows turns into the three row models the page lists. The helpers
 * below turn decoded records into rows that carry palette role names for their colours.
 */
#include "screens/weather/weather_screen.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "data/services/data_age.h"
#include "data/services/vatsim_service.h"
#include "data/weather/report_time.h"
#include "data/weather/weather_time_text.h"
#include "providers/flight_provider.h"
#include "shell/app_state.h"
#include "theme/palette.h"

#include <utility>

namespace {

// Shown wherever an optional field has no value (see orDash).
const QString dash = QStringLiteral("--");
const QString emDashGap = QStringLiteral(" — ");

// Rows carry a palette role's name rather than a colour; this returns that name.
QString role(PaletteRole role) {
    return paletteRoleName(role);
}

QString orDash(const std::optional<QString>& value) {
    return value ? *value : dash;
}

// Builds the decoded METAR table in display order. Station and time always come first; a NIL
// report stops there. Otherwise it adds wind, visibility, RVR and weather when present, clouds,
// temperature, dewpoint and the altimeter. Example: direction "270", speed "15", unit "KT" and
// variation "240V300" give "270° / 15 KT VAR 240V300".
QList<LabelValueRow> decodedRowsOf(const MetarData& metar) {
    const QString text = role(PaletteRole::Text);
    QString wind = metar.windDirection() + QStringLiteral("° / ") + metar.windSpeed() + QLatin1Char(' ') +
                   metar.windUnit();
    if (metar.windVariation)
        wind += QStringLiteral(" VAR ") + *metar.windVariation;
    QList<LabelValueRow> rows = {
        {"STATION", orDash(metar.station), text},
        {"TIME", orDash(metar.time), text},
    };
    // A NIL report says there is no observation: nothing else is decoded.
    if (metar.nil) {
        rows.append({"REPORT", QStringLiteral("NIL — NO OBSERVATION"), role(PaletteRole::Amber)});
        return rows;
    }
    rows += QList<LabelValueRow>{
        {"WIND", wind, text},
        {"VISIBILITY", orDash(metar.visibility), text},
    };
    if (!metar.rvr.isEmpty())
        rows.append({"RVR", metar.rvr.join(QStringLiteral("  ")), text});
    if (!metar.weather.isEmpty())
        rows.append({"WEATHER", metar.weather.join(QLatin1Char(' ')), role(PaletteRole::Amber)});
    // An empty cloud list is shown as "CLR" rather than left out.
    rows.append({"CLOUDS",
                 metar.clouds.isEmpty() ? QStringLiteral("CLR") : metar.clouds.join(QStringLiteral("  ")),
                 text});
    rows.append({"TEMP", metar.temperature() + QStringLiteral("°C"), text});
    rows.append({"DEWPOINT", metar.dewpoint() + QStringLiteral("°C"), text});
    // The heading comes from the METAR itself, so it follows the report's altimeter unit.
    rows.append({metar.altimeterLabel(), metar.qnhValue() + QLatin1Char(' ') + metar.qnhUnit(),
                 role(PaletteRole::Cyan)});
    return rows;
}

// With no start time the period gets no validity at all; the end time is not checked separately.
QString validity(const QString& from, const QString& to) {
    if (from.isEmpty())
        return {};
    return weatherTimeText(from) + emDashGap + weatherTimeText(to);
}

// One row per forecast period, in the TAF's order; with no TAF the list is empty. Keys are the
// running index ("0", "1", ...), so they are unique within one list and are renumbered on each
// rebuild. Line labels are padded to six characters so the values start in one column.
QList<TafPeriodRow> periodRowsOf(const std::optional<TafData>& taf) {
    QList<TafPeriodRow> rows;
    if (!taf)
        return rows;
    for (const TafForecast& period : taf->forecasts) {
        TafPeriodRow row;
        row.key = QString::number(rows.size());
        // An empty change type marks the base forecast.
        row.badge = period.changeType.isEmpty() ? QStringLiteral("BASE") : period.changeType;
        row.badgeRole = WeatherScreen::changeTypeRoleOf(period.changeType);
        // A probability of 30 gives "30%"; without one the field stays empty.
        if (period.probability)
            row.probability = QString::number(*period.probability) + QLatin1Char('%');
        row.validity = validity(period.timeFrom, period.timeTo);
        if (period.wind)
            row.windLine = QStringLiteral("WIND  ") + *period.wind;
        if (period.visibility)
            row.visibilityLine = QStringLiteral("VIS   ") + *period.visibility;
        // An empty weather string counts as no weather line.
        if (period.weather && !period.weather->isEmpty())
            row.weatherLine = QStringLiteral("WX    ") + *period.weather;
        if (!period.clouds.isEmpty())
            row.cloudLine = QStringLiteral("CLD   ") + period.clouds.join(QStringLiteral("  "));
        rows.append(row);
    }
    return rows;
}

// One card per entry, in the given order, keyed by its index like the TAF periods.
QList<AdvisoryCardRow> advisoryRowsOf(const QList<SigmetAirmetEntry>& entries) {
    QList<AdvisoryCardRow> rows;
    for (const SigmetAirmetEntry& entry : entries) {
        // Any severity other than sigmet is labelled AIRMET and coloured amber.
        const bool sigmet = entry.severity == SigmetSeverity::sigmet;
        AdvisoryCardRow row;
        row.key = QString::number(rows.size());
        row.severity = sigmet ? QStringLiteral("SIGMET") : QStringLiteral("AIRMET");
        row.severityRole = role(sigmet ? PaletteRole::Red : PaletteRole::Amber);
        row.hazard = hazardLabel(entry.hazard);
        row.altitudeRange = entry.altitudeRange();
        // Shown when either end is known; a missing end is passed to weatherTimeText as an empty
        // string.
        if (!entry.validTimeFrom.isEmpty() || !entry.validTimeTo.isEmpty())
            row.validity = QStringLiteral("VALID ") + weatherTimeText(entry.validTimeFrom) + emDashGap +
                           weatherTimeText(entry.validTimeTo);
        row.rawText = entry.rawText;
        rows.append(row);
    }
    return rows;
}

} // namespace

// Every resultsChanged rebuilds the row models through syncRows. The flight picks are filled now
// and refilled on each FlightProvider change.
WeatherScreen::WeatherScreen(AppState& state, QObject* parent)
    : ToolScreen(state, state.navigator(), "weather", parent), m_vatsim(*state.services().vatsim),
      m_clock(*state.services().clock), m_flight(*state.services().flight) {
    connect(this, &WeatherScreen::resultsChanged, this, &WeatherScreen::syncRows);
    const auto showFlight = [this] { m_flightPicks.setRows(::flightPicks(m_flight.flight())); };
    connect(&m_flight, &FlightProvider::changed, this, showFlight);
    showFlight();
}

QStringList WeatherScreen::quickPicks() const {
    return {"EDDF", "EDDM", "EGLL", "KJFK", "KLAX"};
}

// Emits only on a real change, so setting the same text again notifies nothing.
void WeatherScreen::setIcao(const QString& text) {
    if (text == m_icao)
        return;
    m_icao = text;
    Q_EMIT icaoChanged();
}

// Any other category, including the empty one used when there is no METAR, gets SecondaryText.
QString WeatherScreen::categoryRoleOf(const QString& category) {
    if (category == "VFR")
        return role(PaletteRole::Green);
    if (category == "MVFR")
        return role(PaletteRole::Cyan);
    if (category == "IFR")
        return role(PaletteRole::Red);
    if (category == "LIFR")
        return role(PaletteRole::SignalMagenta);
    return role(PaletteRole::SecondaryText);
}

// Matching by prefix lets change types with text after the keyword still get their colour;
// anything else gets SecondaryText.
QString WeatherScreen::changeTypeRoleOf(const QString& changeType) {
    if (changeType.startsWith("FM"))
        return role(PaletteRole::Green);
    if (changeType.startsWith("BECMG"))
        return role(PaletteRole::Amber);
    if (changeType.startsWith("TEMPO"))
        return role(PaletteRole::Cyan);
    return role(PaletteRole::SecondaryText);
}

// Empty with no METAR; a missing station shows as "--".
QString WeatherScreen::categoryText() const {
    if (!m_metar)
        return {};
    return orDash(m_metar->station) + QStringLiteral("  —  ") + m_metar->flightCategory();
}

QString WeatherScreen::categoryRole() const {
    return categoryRoleOf(m_metar ? m_metar->flightCategory() : QString());
}

// Rebuilds all three lists from the stored results; with no METAR the decoded list is empty.
void WeatherScreen::syncRows() {
    m_decodedRows.setRows(m_metar ? decodedRowsOf(*m_metar) : QList<LabelValueRow>());
    m_tafPeriods.setRows(periodRowsOf(m_taf));
    m_advisories.setRows(advisoryRowsOf(m_sigmets));
}

// With a METAR and a fetch time, the fetch time is always shown. The report's own age is added
// only past oldReportSecs. Example: a report resolved to 12:00Z at 13:30Z is 5400 s old, more than
// 3600, so "  ·  REPORT" and its age follow.
QString WeatherScreen::ageText() const {
    if (!m_metar || !m_metarFetchedAt.isValid())
        return {};
    QString text = QStringLiteral("METAR FETCHED ") + dataage::utcTimeText(m_metarFetchedAt);
    // When reportTime yields nothing, no age is added.
    const std::optional<QDateTime> observed =
        m_metar->time ? reportTime(*m_metar->time, m_clock.nowUtc()) : std::nullopt;
    if (observed && observed->secsTo(m_clock.nowUtc()) > oldReportSecs)
        text += QStringLiteral("  ·  REPORT ") + dataage::ageText(*observed, m_clock.nowUtc());
    return text;
}

// Uses the same test as ageText, so the amber colour and the REPORT suffix appear together.
QString WeatherScreen::ageRole() const {
    const std::optional<QDateTime> observed =
        m_metar && m_metar->time ? reportTime(*m_metar->time, m_clock.nowUtc()) : std::nullopt;
    const bool old = observed && observed->secsTo(m_clock.nowUtc()) > oldReportSecs;
    return role(old ? PaletteRole::Amber : PaletteRole::SecondaryText);
}

// Does nothing until a code has passed fetch's check. Otherwise it puts that code back in the
// field, replacing whatever was typed since.
void WeatherScreen::retry() {
    if (m_requestedCode.isEmpty())
        return;
    setIcao(m_requestedCode);
    fetch();
}

// Goes through the field, so a pick gets the same trimming, uppercasing and length check as typed
// text.
void WeatherScreen::pick(const QString& code) {
    setIcao(code);
    fetch();
}

// The code is trimmed and uppercased, and only its length is checked. " eddf " becomes "EDDF" and
// is fetched. "EDD" only sets the error, leaving the loading flag, failures and results as they
// were.
void WeatherScreen::fetch() {
    const QString code = m_icao.trimmed().toUpper();
    if (code.size() != 4) {
        m_error = QStringLiteral("ENTER VALID 4-LETTER ICAO CODE");
        Q_EMIT fetchStateChanged();
        return;
    }
    m_loading = true;
    m_error.reset();
    m_failures.clear();
    // Kept so retry repeats this code even after the field changes.
    m_requestedCode = code;
    // The airport on show stays until its new answers arrive (and after, when
    // they fail); another airport's weather goes at once.
    if (code != m_shownCode) {
        m_shownCode.clear();
        m_rawMetar.reset();
        m_metar.reset();
        m_metarFetchedAt = QDateTime();
        m_atis.reset();
        m_taf.reset();
        m_sigmets.clear();
        Q_EMIT resultsChanged();
    }
    Q_EMIT fetchStateChanged();
    // The coroutine runs on its own; fetch returns at once with isLoading true.
    detach(load(code), "Fetching the weather");
}

// The counter taken here marks this as the newest fetch. After the awaits, answers are dropped if
// the screen is no longer shown or a later fetch has started, and that later fetch then owns the
// loading flag.
QCoro::Task<> WeatherScreen::load(QString code) {
    const ShownGuard guard = this->guard();
    const int fetch = ++m_fetches;
    VatsimService& service = m_vatsim;
    // All four run at once; each absorbs its own failures and says what failed.
    auto metarTask = service.fetchMetar(code);
    auto feedTask = service.fetchFeed();
    auto tafTask = service.fetchTaf(code);
    auto sigmetTask = service.fetchSigmetAirmet();
    Fetched<std::optional<QString>> metar = co_await std::move(metarTask);
    const Fetched<std::shared_ptr<const VatsimFeed>> feed = co_await std::move(feedTask);
    Fetched<std::optional<TafData>> taf = co_await std::move(tafTask);
    Fetched<QList<SigmetAirmetEntry>> sigmets = co_await std::move(sigmetTask);
    if (!guard.shown() || fetch != m_fetches)
        co_return;
    m_loading = false;
    // A failed METAR only adds a failure, so the same airport's previous METAR stays shown.
    if (metar.failed()) {
        m_failures.append(QStringLiteral("METAR: ") + *metar.failure);
    } else if (!metar.value) {
        // The service answered that it has no report: that is what it said.
        m_error = QStringLiteral("NO METAR DATA FOR ") + code;
        m_rawMetar.reset();
        m_metar.reset();
        m_metarFetchedAt = QDateTime();
    } else {
        // Decoded before the raw text is moved out of metar.value; reversing the two lines would
        // decode a moved-from string.
        m_metar = VatsimService::decodeMetar(*metar.value);
        m_rawMetar = std::move(metar.value);
        m_metarFetchedAt = metar.fetchedAt;
    }
    // Failures are listed in the order METAR, TAF, VATSIM ATIS, SIGMET/AIRMET, one per line in
    // failureReason.
    if (taf.failed())
        m_failures.append(QStringLiteral("TAF: ") + *taf.failure);
    if (feed.failed())
        m_failures.append(QStringLiteral("VATSIM ATIS: ") + *feed.failure);
    // The weather service's own failures come first; the network's ATIS alone
    // is a failure of the network.
    m_failureTitle = metar.failed() || taf.failed() || sigmets.failed()
                         ? QStringLiteral("COULD NOT REACH THE WEATHER SERVICE")
                         : QStringLiteral("COULD NOT REACH THE VATSIM NETWORK");
    if (sigmets.failed())
        m_failures.append(QStringLiteral("SIGMET/AIRMET: ") + *sigmets.failure);
    // The shown code is set only while a METAR is held. If no METAR is held, fetching the same
    // code again still clears the results first.
    if (m_metar)
        m_shownCode = code;
    // A feed that answered gives this airport's ATIS, or none. A failed feed keeps the previous
    // ATIS.
    if (feed.value)
        m_atis = feed.value->atis(code);
    else if (!feed.failed())
        m_atis.reset();
    // A failed TAF keeps the previous one. An answer with no TAF replaces it with nothing and
    // hides the TAF section.
    if (taf.value || !taf.failed())
        m_taf = std::move(taf.value);
    // The previous advisories stay only when the fetch failed and returned no entries; any
    // returned entries replace them.
    if (!sigmets.value.isEmpty() || !sigmets.failed())
        m_sigmets = std::move(sigmets.value);
    Q_EMIT fetchStateChanged();
    // resultsChanged comes last and triggers syncRows, so the lists are rebuilt from the state set
    // above.
    Q_EMIT resultsChanged();
}
