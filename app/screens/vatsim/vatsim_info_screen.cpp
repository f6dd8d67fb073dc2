/*
 * Live network information in an airport tab and a route tab, backed by list models that the QML
 * reads. The constructor fills the route fields from the current flight and keeps the flight picks
 * in step with it. It also ties airportResultsChanged and routeResultsChanged to rebuilding the
 * row models, so each tab's lists follow its members whenever that signal fires. A search checks
 * its codes and then detaches a load. The load fetches the feed and the other sources together,
 * and drops its answer if the screen was hidden or a newer search of that tab began. While shown,
 * a half-minute tick emits ageChanged so the feed ages and colours stay current.
 */
#include "screens/vatsim/vatsim_info_screen.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "data/airports/airport_lookup.h"
#include "data/services/data_age.h"
#include "data/services/vatsim_service.h"
#include "providers/flight_provider.h"
#include "shell/app_state.h"
#include "theme/palette.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Rows keep their place across refreshes by callsign; a callsign sent twice
// gets a numbered key of its own.
QString uniqueKey(QHash<QString, int>& seen, const QString& key) {
    // seen[key]++ yields the earlier count. Three "BAW1" give "BAW1", "BAW1#1" and "BAW1#2".
    const int repeat = seen[key]++;
    return repeat == 0 ? key : key + QLatin1Char('#') + QString::number(repeat);
}

// One row per controller in feed order. The badge colour comes from the facility number.
QList<ControllerRow> controllerRowsOf(const QList<VatsimController>& controllers) {
    QList<ControllerRow> rows;
    QHash<QString, int> seen;
    for (const VatsimController& controller : controllers)
        rows.append({.callsign = uniqueKey(seen, controller.callsign),
                     .facility = controller.facilityLabel(),
                     .facilityRole = VatsimInfoScreen::facilityRoleOf(controller.facility),
                     .name = controller.name,
                     .frequency = controller.frequency});
    return rows;
}

// No traffic known gives no rows. Otherwise the first shownFlights (20) flights are used, in the
// order the traffic lists them.
QList<PilotRow> pilotRowsOf(const std::optional<AirportTraffic>& traffic) {
    QList<PilotRow> rows;
    if (!traffic)
        return rows;
    QHash<QString, int> seen;
    for (const AirportFlight& flight : traffic->flights) {
        if (rows.size() == VatsimInfoScreen::shownFlights)
            break;
        const QString direction = flight.directionLabel();
        // The direction label is part of the key, so one callsign listed as both departure and
        // arrival gets two distinct keys. Departures are green and arrivals amber.
        rows.append(
            {.key = uniqueKey(seen, direction + QLatin1Char(' ') + flight.callsign),
             .direction = direction,
             .directionRole = paletteRoleName(flight.isDeparture ? PaletteRole::Green : PaletteRole::Amber),
             .callsign = flight.callsign,
             .aircraft = flight.aircraft,
             .otherAirport = flight.otherAirport,
             .levelAndSpeed =
                 VatsimInfoScreen::levelAndSpeedOf(flight.altitudeFeet, flight.groundSpeedKnots)});
    }
    return rows;
}

// "ACTIVE ATC" and 3 give "ACTIVE ATC (3)".
QString countTitle(const QString& title, qsizetype count) {
    return title + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

} // namespace

VatsimInfoScreen::VatsimInfoScreen(AppState& state, QObject* parent)
    : ToolScreen(state, state.navigator(), "atc", parent), m_vatsim(*state.services().vatsim),
      m_clock(*state.services().clock), m_airports(*state.services().airports),
      m_flight(*state.services().flight) {
    // The route tab opens on the current flight.
    if (const std::optional<CurrentFlight>& flight = m_flight.flight(); flight && flight->isSet()) {
        m_departureCode = flight->departure;
        m_arrivalCode = flight->destination;
    }
    // Called once now and again on every flight change, so the picks are right from the first
    // frame.
    const auto showFlight = [this] { m_flightPicks.setRows(::flightPicks(m_flight.flight())); };
    connect(&m_flight, &FlightProvider::changed, this, showFlight);
    showFlight();
    // Every 30 s while shown, the feed ages are re-read without refetching.
    m_ageTick.setInterval(30'000);
    connect(&m_ageTick, &QTimer::timeout, this, &VatsimInfoScreen::ageChanged);
    // The row models are rebuilt only on these signals. Members must therefore be set before
    // emitting, or the lists show the old data.
    connect(this, &VatsimInfoScreen::airportResultsChanged, this, &VatsimInfoScreen::syncAirportRows);
    connect(this, &VatsimInfoScreen::routeResultsChanged, this, &VatsimInfoScreen::syncRouteRows);
}

// Facility 3 is green, 4 amber, 5 cyan, and 1 and 6 signal magenta. Any other number gets
// secondary text.
QString VatsimInfoScreen::facilityRoleOf(int facility) {
    switch (facility) {
    case 3:
        return paletteRoleName(PaletteRole::Green);
    case 4:
        return paletteRoleName(PaletteRole::Amber);
    case 5:
        return paletteRoleName(PaletteRole::Cyan);
    case 1:
    case 6:
        return paletteRoleName(PaletteRole::SignalMagenta);
    default:
        return paletteRoleName(PaletteRole::SecondaryText);
    }
}

// 35040.7 ft becomes 35040, then 350, giving "FL350". 2500 ft gives "FL025", and -80 ft gives
// "FL000". The 'g' shortest format prints 450.0 as "450" and 450.5 as "450.5".
QString VatsimInfoScreen::levelAndSpeedOf(double altitudeFeet, double groundSpeedKnots) {
    // Below the ground (a bad pressure setting) reads as on the ground.
    const double feet = std::max(0.0, altitudeFeet);
    const qint64 level = qint64(std::trunc(feet)) / 100;
    // The speed as the feed sent it: whole knots without a decimal point.
    return QStringLiteral("FL%1  %2kt")
        .arg(level, 3, 10, QLatin1Char('0'))
        .arg(QString::number(groundSpeedKnots, 'g', QLocale::FloatingPointShortest));
}

// The stats are fetched again each time the screen is shown.
void VatsimInfoScreen::onShown() {
    m_ageTick.start();
    detach(loadStats(), "Loading the network statistics");
}

void VatsimInfoScreen::onHidden() {
    m_ageTick.stop();
}

QString VatsimInfoScreen::ageTextOf(const QDateTime& fetchedAt) const {
    return fetchedAt.isValid() ? QStringLiteral("FEED ") + dataage::ageText(fetchedAt, m_clock.nowUtc())
                               : QString();
}

QString VatsimInfoScreen::ageRoleOf(const QDateTime& fetchedAt) const {
    // Amber once the feed is older than oldFeed (two minutes) on the injected clock.
    const bool old = dataage::olderThan(fetchedAt, m_clock.nowUtc(), oldFeed);
    return paletteRoleName(old ? PaletteRole::Amber : PaletteRole::SecondaryText);
}

QString VatsimInfoScreen::airportFailureTitle() const {
    // The network title when the feed failed. Otherwise only the METAR failed, so the weather
    // title is used.
    return m_airportNetworkFailed ? networkUnreachable
                                  : QStringLiteral("COULD NOT REACH THE WEATHER SERVICE");
}

void VatsimInfoScreen::retryAirport() {
    // Repeats the last accepted code and restores it into the field first. Nothing happens before
    // any valid search.
    if (!m_airportRequested.isEmpty()) {
        setAirportCode(m_airportRequested);
        searchAirport();
    }
}

void VatsimInfoScreen::retryRoute() {
    searchRoute();
}

QString VatsimInfoScreen::statsText() const {
    const NetworkStats stats = m_stats.value_or(NetworkStats());
    return QString::number(stats.pilots) + QStringLiteral("P ") + QString::number(stats.controllers) +
           QLatin1Char('C');
}

void VatsimInfoScreen::selectTab(int index) {
    // Only 0 and 1 are accepted. Reselecting the current tab emits nothing.
    if (index < 0 || index > 1 || index == m_selectedTab)
        return;
    m_selectedTab = index;
    Q_EMIT tabChanged();
}

void VatsimInfoScreen::setAirportCode(const QString& text) {
    // Unchanged text emits nothing, and the same holds for the route setters.
    if (text == m_airportCode)
        return;
    m_airportCode = text;
    Q_EMIT airportCodeChanged();
}

void VatsimInfoScreen::setDepartureCode(const QString& text) {
    if (text == m_departureCode)
        return;
    m_departureCode = text;
    Q_EMIT routeCodesChanged();
}

void VatsimInfoScreen::setArrivalCode(const QString& text) {
    if (text == m_arrivalCode)
        return;
    m_arrivalCode = text;
    Q_EMIT routeCodesChanged();
}

bool VatsimInfoScreen::airportEmpty() const {
    // True until a feed answer, a METAR or a failure exists for the airport.
    return !hasFeed() && !m_metar && m_airportFailures.isEmpty();
}

QString VatsimInfoScreen::controllersTitle() const {
    if (m_controllers.isEmpty())
        return QStringLiteral("ATC — UNCONTROLLED");
    return countTitle(QStringLiteral("ACTIVE ATC"), m_controllers.size());
}

QString VatsimInfoScreen::atisTitle() const {
    return m_atis ? QStringLiteral("ATIS — ") + m_atis->callsign : QString();
}

QString VatsimInfoScreen::routeTotal() const {
    // The three lists added up, or 0 with no route.
    const qsizetype total =
        m_route ? m_route->departure.size() + m_route->enroute.size() + m_route->arrival.size() : 0;
    return QString::number(total) + QStringLiteral(" ATC");
}

QString VatsimInfoScreen::departureTitle() const {
    // Uses the codes of the route on show, not the typed ones, so the title matches its rows while
    // the pilot edits the fields.
    return countTitle(QStringLiteral("DEPARTURE — ") + m_routeShownDeparture,
                      m_route ? m_route->departure.size() : 0);
}

QString VatsimInfoScreen::enrouteTitle() const {
    return countTitle(QStringLiteral("ENROUTE CTR/FSS"), m_route ? m_route->enroute.size() : 0);
}

QString VatsimInfoScreen::arrivalTitle() const {
    return countTitle(QStringLiteral("ARRIVAL — ") + m_routeShownArrival,
                      m_route ? m_route->arrival.size() : 0);
}

void VatsimInfoScreen::syncAirportRows() {
    m_controllerRows.setRows(controllerRowsOf(m_controllers));
    m_pilotRows.setRows(pilotRowsOf(m_traffic));
}

void VatsimInfoScreen::syncRouteRows() {
    // With no route, all three lists empty.
    m_departureRows.setRows(controllerRowsOf(m_route ? m_route->departure : QList<VatsimController>()));
    m_enrouteRows.setRows(controllerRowsOf(m_route ? m_route->enroute : QList<VatsimController>()));
    m_arrivalRows.setRows(controllerRowsOf(m_route ? m_route->arrival : QList<VatsimController>()));
}

void VatsimInfoScreen::searchAirport() {
    // " kord " becomes "KORD". "KOR" sets the error and fetches nothing, and the shown results
    // stay.
    const QString code = m_airportCode.trimmed().toUpper();
    if (code.size() != 4) {
        m_airportError = QStringLiteral("ENTER VALID 4-LETTER ICAO CODE");
        Q_EMIT airportStateChanged();
        return;
    }
    m_airportLoading = true;
    m_airportError.reset();
    // Remembered for retryAirport even if this search fails.
    m_airportRequested = code;
    // The airport on show stays until its new answers arrive, so a refresh
    // changes only the rows that changed and the list stays where it was.
    if (code != m_shownAirport) {
        // A different airport is cleared at once so the old airport's rows never show under the
        // new code.
        m_shownAirport.clear();
        m_controllers.clear();
        m_traffic.reset();
        m_metar.reset();
        m_atis.reset();
        m_airportFeedAt = QDateTime();
        m_airportFailures.clear();
        Q_EMIT airportResultsChanged();
    }
    Q_EMIT airportStateChanged();
    detach(loadAirport(code), "Searching an airport");
}

void VatsimInfoScreen::pickAirport(const QString& code) {
    setAirportCode(code);
    searchAirport();
}

void VatsimInfoScreen::searchRoute() {
    // Both trimmed and upper-cased, as routeDeparture and routeArrival do.
    const QString departure = routeDeparture();
    const QString arrival = routeArrival();
    if (departure.size() != 4 || arrival.size() != 4) {
        m_routeError = QStringLiteral("ENTER VALID ICAO CODES FOR BOTH AIRPORTS");
        Q_EMIT routeStateChanged();
        return;
    }
    m_routeLoading = true;
    m_routeError.reset();
    m_routeFailure.reset();
    Q_EMIT routeStateChanged();
    // The route itself is not cleared here. This emit rebuilds the lists from the unchanged
    // m_route.
    Q_EMIT routeResultsChanged();
    detach(loadRoute(departure, arrival), "Searching a route");
}

QCoro::Task<> VatsimInfoScreen::loadStats() {
    const ShownGuard guard = this->guard();
    std::optional<NetworkStats> stats = co_await m_vatsim.getNetworkStats();
    if (!guard.shown())
        co_return;
    // Replaced even by an empty answer, which hides the stats.
    m_stats = std::move(stats);
    Q_EMIT statsChanged();
}

QCoro::Task<> VatsimInfoScreen::loadAirport(QString code) {
    const ShownGuard guard = this->guard();
    // A newer search of this tab makes search != m_airportSearches, so an older answer is ignored.
    const int search = ++m_airportSearches;
    VatsimService& service = m_vatsim;
    // Both run at once; each says what failed.
    auto feedTask = service.fetchFeed();
    auto metarTask = service.fetchMetar(code);
    // US controllers sign on with the airport's other codes (ORD_TWR for KORD).
    auto airportTask = m_airports.airportByCode(code);
    const Fetched<std::shared_ptr<const VatsimFeed>> feed = co_await std::move(feedTask);
    Fetched<std::optional<QString>> metar = co_await std::move(metarTask);
    const std::optional<Airport> airport = co_await std::move(airportTask);
    // An unknown airport gives no other codes, so only the typed code is matched.
    const QStringList otherCodes = airport ? airport->otherCodes() : QStringList();
    if (!guard.shown() || search != m_airportSearches)
        co_return;
    m_airportLoading = false;
    m_airportFailures.clear();
    // Decides which title airportFailureTitle shows.
    m_airportNetworkFailed = feed.failed();
    if (feed.failed())
        m_airportFailures.append(QStringLiteral("NETWORK: ") + *feed.failure);
    if (metar.failed())
        m_airportFailures.append(QStringLiteral("METAR: ") + *metar.failure);
    // What the network said of this airport, even when it is from before a
    // failed refresh (its age says so); with no answer ever, nothing is said.
    if (feed.value) {
        m_controllers = feed.value->airportControllers(code, otherCodes);
        m_traffic = feed.value->airportTraffic(code);
        m_atis = feed.value->atis(code, otherCodes);
        m_airportFeedAt = feed.fetchedAt;
    } else if (code != m_shownAirport) {
        m_controllers.clear();
        m_traffic.reset();
        m_atis.reset();
        m_airportFeedAt = QDateTime();
    }
    // A failed METAR keeps the one shown for the same airport. For a new airport it replaces it,
    // so the previous airport's METAR is never shown under the new code.
    if (!metar.failed() || code != m_shownAirport)
        m_metar = std::move(metar.value);
    // Marks this code as on show, so searching it again refreshes in place.
    m_shownAirport = code;
    // Emitted after every member is set, so syncAirportRows sees the new data.
    Q_EMIT airportStateChanged();
    Q_EMIT airportResultsChanged();
    Q_EMIT ageChanged();
}

QCoro::Task<> VatsimInfoScreen::loadRoute(QString departure, QString arrival) {
    const ShownGuard guard = this->guard();
    // Same supersede rule as the airport tab, with its own counter.
    const int search = ++m_routeSearches;
    auto feedTask = m_vatsim.fetchFeed();
    auto departureTask = m_airports.airportByCode(departure);
    auto arrivalTask = m_airports.airportByCode(arrival);
    const Fetched<std::shared_ptr<const VatsimFeed>> feed = co_await std::move(feedTask);
    const std::optional<Airport> departureAirport = co_await std::move(departureTask);
    const std::optional<Airport> arrivalAirport = co_await std::move(arrivalTask);
    if (!guard.shown() || search != m_routeSearches)
        co_return;
    m_routeLoading = false;
    // Replaced on every kept answer, so a success clears an earlier failure.
    m_routeFailure = feed.failure;
    if (feed.value) {
        const QStringList departureCodes = departureAirport ? departureAirport->otherCodes() : QStringList();
        const QStringList arrivalCodes = arrivalAirport ? arrivalAirport->otherCodes() : QStringList();
        m_route = feed.value->routeControllers(departure, arrival, departureCodes, arrivalCodes);
        m_routeFeedAt = feed.fetchedAt;
        // The shown codes change only with an answer, keeping the section titles matched to their
        // rows.
        m_routeShownDeparture = departure;
        m_routeShownArrival = arrival;
    } else {
        // With no feed answer at all, the route and its age are cleared.
        m_route.reset();
        m_routeFeedAt = QDateTime();
    }
    Q_EMIT routeStateChanged();
    Q_EMIT routeResultsChanged();
    Q_EMIT ageChanged();
}
