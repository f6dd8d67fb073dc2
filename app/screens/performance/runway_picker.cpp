/*
 * Holds the airport, runway end and METAR that the performance screen fills from. load cleans and
 * checks the code, then starts lookUp, which requests availability, the airport record and the
 * METAR together. When they arrive, lookUp sets a status, picks the preferred or first suggested
 * runway end and rebuilds the rows. pick and reorder change the selection or the mode and rebuild
 * the rows from the stored airport and METAR. runwayPicked tells the screen that a fill source has
 * changed.
 */
#include "screens/performance/runway_picker.h"

#include "core/detached_task.h"
#include "data/airports/airport_database.h"
#include "data/airports/airport_lookup.h"
#include "data/flight/runway_choice.h"
#include "data/services/vatsim_service.h"
#include "navigation/screen_controller.h"

#include <QLocale>
#include <cmath>

namespace {

// Rounds to whole metres with English digit grouping, so 3342.6 gives "3,343 M".
QString lengthText(double metres) {
    return QLocale(QLocale::English).toString(qint64(std::lround(metres))) + QStringLiteral(" M");
}

// No wind gives empty text, and a note replaces the figure. Otherwise the sign picks the word and
// the size is rounded: a headwind of -7.6 gives "TAIL 8 KT", and exactly 0 gives "HEAD 0 KT".
QString windText(const std::optional<RunwayWind>& wind) {
    if (!wind)
        return {};
    if (!wind->note.isEmpty())
        return wind->note;
    const qint64 along = std::lround(std::abs(wind->headwind));
    return (wind->headwind >= 0 ? QStringLiteral("HEAD ") : QStringLiteral("TAIL ")) +
           QString::number(along) + QStringLiteral(" KT");
}

} // namespace

RunwayPicker::RunwayPicker(ScreenController& screen, AirportLookup& airports, VatsimService& vatsim,
                           QObject* parent)
    : QObject(parent), m_screen(screen), m_airports(airports), m_vatsim(vatsim) {}

void RunwayPicker::setAirportCode(const QString& code) {
    // " eddf " becomes "EDDF". A code that equals the stored one after cleaning emits nothing.
    const QString cleaned = code.trimmed().toUpper();
    if (cleaned == m_code)
        return;
    m_code = cleaned;
    Q_EMIT codeChanged();
}

QString RunwayPicker::airportText() const {
    if (!m_airport)
        return {};
    QString text = m_airport->name.toUpper();
    if (!m_metarTime.isEmpty())
        text += QStringLiteral("  ·  METAR ") + m_metarTime;
    return text;
}

void RunwayPicker::load(PerformanceMode mode, const QString& preferredRunway) {
    // Only the length is checked here, so any four characters go on to the lookup.
    if (m_code.size() != 4) {
        m_status = QStringLiteral("ENTER VALID 4-LETTER ICAO CODE");
        Q_EMIT changed();
        return;
    }
    // changed is emitted before the lookup starts, so the view shows the loading state and a
    // cleared status at once.
    m_loading = true;
    m_status.clear();
    Q_EMIT changed();
    detach(lookUp(m_code, mode, preferredRunway), QStringLiteral("Looking up an airport's runways"));
}

// The arguments are taken by value, so the coroutine keeps its own copies after load returns.
QCoro::Task<> RunwayPicker::lookUp(QString code, PerformanceMode mode, QString preferredRunway) {
    const ShownGuard guard(&m_screen);
    // Each lookup takes a new number. A result whose number is no longer the latest, or that
    // arrives after the screen has left, is dropped, so a slow earlier lookup cannot overwrite a
    // newer one.
    const int lookup = ++m_lookups;
    // All three requests are created before the first await.
    auto availableTask = m_airports.available();
    auto airportTask = m_airports.airport(code);
    auto metarTask = m_vatsim.fetchMetar(code);
    const bool available = co_await std::move(availableTask);
    std::optional<Airport> airport = co_await std::move(airportTask);
    const Fetched<std::optional<QString>> metar = co_await std::move(metarTask);
    if (!guard.shown() || lookup != m_lookups)
        co_return;
    m_loading = false;
    m_mode = mode;
    m_airport = std::move(airport);
    m_metar = metar.value.value_or(QString());
    m_metarTime.clear();
    // Keeps the last five characters of the decoded time, which airportText shows after "METAR".
    if (!m_metar.isEmpty())
        if (const std::optional<QString> time = VatsimService::decodeMetar(m_metar).time)
            m_metarTime = time->right(5);
    // The first problem found decides the status. A missing database outranks an unknown code,
    // which outranks an airport with no runways, then a METAR failure, then no METAR at all.
    if (!available)
        m_status = AirportDatabase::notAvailableText;
    else if (!m_airport)
        m_status = code + QStringLiteral(" NOT FOUND");
    else if (m_airport->runways.isEmpty())
        m_status = QStringLiteral("NO RUNWAYS KNOWN");
    else if (metar.failed())
        m_status = QStringLiteral("METAR: ") + *metar.failure;
    else if (m_metar.isEmpty())
        m_status = QStringLiteral("NO METAR");
    else
        m_status.clear();
    // The planned runway when the airport has it, else the suggested one.
    m_picked.clear();
    std::optional<MetarData> decoded;
    if (!m_metar.isEmpty())
        decoded = VatsimService::decodeMetar(m_metar);
    // When several choices match the preferred runway, the last one wins. With no airport or no
    // choices nothing is picked and runwayPicked is not emitted.
    if (m_airport) {
        const QList<RunwayChoice> choices = runwayChoices(*m_airport, m_mode, decoded);
        for (const RunwayChoice& choice : choices)
            if (choice.endIdent == preferredRunway)
                m_picked = choice.endIdent;
        if (m_picked.isEmpty() && !choices.isEmpty())
            m_picked = choices.first().endIdent;
    }
    showRows();
    Q_EMIT changed();
    if (!m_picked.isEmpty())
        Q_EMIT runwayPicked();
}

void RunwayPicker::pick(const QString& ident) {
    // Ignored without an airport or when the end is already picked. The ident is not checked
    // against the list.
    if (!m_airport || ident == m_picked)
        return;
    m_picked = ident;
    showRows();
    Q_EMIT runwayPicked();
}

// m_picked is kept, so only the order and the selection marks are rebuilt.
void RunwayPicker::reorder(PerformanceMode mode) {
    m_mode = mode;
    showRows();
}

// The METAR is decoded again on each rebuild. A row reads like "3,343 M EST · HEAD 8 KT": EST
// appears when the length is estimated, and the wind part is left out when windText gives nothing.
void RunwayPicker::showRows() {
    QList<RunwayPickRow> rows;
    if (m_airport) {
        std::optional<MetarData> decoded;
        if (!m_metar.isEmpty())
            decoded = VatsimService::decodeMetar(m_metar);
        for (const RunwayChoice& choice : runwayChoices(*m_airport, m_mode, decoded)) {
            QString detail = lengthText(choice.availableMetres) +
                             (choice.lengthEstimated ? QStringLiteral(" EST") : QString());
            const QString wind = windText(choice.wind);
            if (!wind.isEmpty())
                detail += QStringLiteral(" · ") + wind;
            rows.append({choice.endIdent, detail, choice.endIdent == m_picked});
        }
    }
    m_rows.setRows(rows);
}
