/*
 * Backs the main menu: tool tiles grouped into sections from the tool catalogue, the clocks, the
 * account badge, and a flight strip showing the current flight's airports with their METAR flight
 * categories. Categories sit in a cache keyed by ICAO along with their fetch time.
 * refreshCategories starts a background fetch for each stale airport that is not already being
 * fetched, as tracked in m_fetching. loadCategory stores the result and rebuilds the strip through
 * showFlight. Refreshes happen when the menu is shown, when it is uncovered and when the flight
 * changes.
 */
#include "screens/menu/main_menu_screen.h"

#include "core/clock.h"
#include "core/constants.h"
#include "core/detached_task.h"
#include "data/services/vatsim_service.h"
#include "navigation/navigator.h"
#include "navigation/tool_catalogue.h"
#include "providers/auth_provider.h"
#include "providers/flight_provider.h"
#include "providers/settings_provider.h"
#include "screens/weather/weather_screen.h"
#include "screens/weather/weather_tools.h"
#include "shell/app_state.h"

MainMenuScreen::MainMenuScreen(AppState& state, QObject* parent)
    : ScreenController(parent), m_timeSource(*state.services().clock), m_state(state),
      m_flight(*state.services().flight), m_vatsim(*state.services().vatsim) {
    QList<MenuSectionRow> sections;
    for (const QString& section : menuSections()) {
        auto* tiles = new RecordListModel<MenuTileRow>(this);
        QList<MenuTileRow> rows;
        // Tiles keep catalogue order; a section with no matching tool gets an empty model.
        for (const ToolEntry& tool : toolCatalogue())
            if (tool.menuSection == section)
                rows.append({.key = tool.key,
                             .title = tool.title,
                             .subtitle = tool.subtitle,
                             .accent = tool.accent,
                             .icon = tool.icon});
        tiles->setRows(rows);
        sections.append({.label = section, .tiles = tiles});
    }
    m_sections.setRows(sections);
    // Only forwarded; signedIn and badgeText read the auth provider each time they are asked.
    connect(&state.auth(), &AuthProvider::changed, this, &MainMenuScreen::accountChanged);
    m_clock.setInterval(1000);
    m_clock.setTimerType(Qt::CoarseTimer);
    connect(&m_clock, &QTimer::timeout, this, &MainMenuScreen::updateClock);
    // Rows are rebuilt first, so hasFlight is current when flightChanged reaches the view; new
    // airports are fetched only while the menu is visible.
    connect(&m_flight, &FlightProvider::changed, this, [this] {
        showFlight();
        Q_EMIT flightChanged();
        if (isShown())
            refreshCategories();
    });
    // Shown again when the screens above it close.
    connect(&state.navigator(), &Navigator::stackChanged, this, [this] {
        // Acts only when the menu is the top screen, not when another screen is pushed above it.
        if (m_state.navigator().top() == this)
            refreshCategories();
    });
    // Fills the strip for a flight already set at construction; no categories are cached yet.
    showFlight();
}

void MainMenuScreen::onShown() {
    updateClock();
    m_clock.start();
    refreshCategories();
}

bool MainMenuScreen::hasFlight() const {
    return !m_flightAirports.rows().isEmpty();
}

QString MainMenuScreen::flightCallsign() const {
    return m_flight.callsign();
}

void MainMenuScreen::showFlight() {
    QList<FlightPickRow> rows = flightPicks(m_flight.flight());
    for (FlightPickRow& row : rows) {
        // An airport with no entry gets a default Category, so it has empty text and whatever role
        // categoryRoleOf gives for empty text.
        const Category known = m_categories.value(row.icao);
        row.categoryText = known.text;
        row.categoryRole = WeatherScreen::categoryRoleOf(known.text);
    }
    m_flightAirports.setRows(rows);
}

// Each airport's METAR at most every ten minutes, in the background: the
// strip shows what it knows meanwhile.
void MainMenuScreen::refreshCategories() {
    const QDateTime now = m_timeSource.nowUtc();
    for (const FlightPickRow& row : m_flightAirports.rows()) {
        const auto known = m_categories.constFind(row.icao);
        // Fresh means fetched under ten minutes ago. Fetched at 12:00:00 and now 12:09:59 is 599
        // s, so fresh; at 12:10:00 it is 600 s and fetched again. A fetch time in the future
        // counts as stale.
        const bool fresh = known != m_categories.constEnd() && known->fetchedAt.isValid() &&
                           known->fetchedAt.secsTo(now) >= 0 &&
                           known->fetchedAt.secsTo(now) < categoryRefreshSecs;
        if (fresh || m_fetching.contains(row.icao))
            continue;
        // Marked before the task starts, so a second refresh during the fetch does not start
        // another one.
        m_fetching.insert(row.icao);
        detach(loadCategory(row.icao), QStringLiteral("Fetching a METAR for the flight strip"));
    }
}

QCoro::Task<> MainMenuScreen::loadCategory(QString icao) {
    // If the screen is gone when the fetch returns, nothing here is touched.
    const ShownGuard guard = this->guard();
    const Fetched<std::optional<QString>> metar = co_await m_vatsim.fetchMetar(icao);
    if (!guard.alive())
        co_return;
    m_fetching.remove(icao);
    // A failed fetch keeps what was known; it is tried again next time.
    if (metar.failed())
        co_return;
    // A station without a METAR is cached with empty text and its fetch time, so it is not asked
    // again for ten minutes.
    const QString category =
        metar.value ? VatsimService::decodeMetar(*metar.value).flightCategory() : QString();
    m_categories.insert(icao, Category{category, metar.fetchedAt});
    // Rebuilds every row so the strip shows the new category.
    showFlight();
}

void MainMenuScreen::openAirportWeather(const QString& icao) {
    openWeatherFor(m_state, icao);
}

void MainMenuScreen::onHidden() {
    m_clock.stop();
}

QString MainMenuScreen::versionLabel() const {
    return "V" + AppConstants::version;
}

void MainMenuScreen::openTool(const QString& key) {
    m_state.navigator().openTool(key, AppConstants::menuFadeMs);
}

void MainMenuScreen::toggleNightMode() {
    m_state.settings().toggleNightMode();
}

void MainMenuScreen::updateClock() {
    if (!isShown())
        return;
    // The clock injected at construction, not a global instance, supplies both times.
    const Clock& clock = m_timeSource;
    const QDateTime utc = clock.nowUtc();
    const QDateTime local = clock.nowLocal();
    m_utcTime = formatUtcTime(utc);
    m_dateText = formatDate(utc);
    m_localTime = formatLocalTime(local);
    Q_EMIT clockChanged();
}

QString MainMenuScreen::formatUtcTime(const QDateTime& utc) {
    const QTime time = utc.toUTC().time();
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QString MainMenuScreen::formatDate(const QDateTime& utc) {
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QDate date = utc.toUTC().date();
    return QString::asprintf("%02d %s %d", date.day(), months[date.month() - 1], date.year());
}

QString MainMenuScreen::formatLocalTime(const QDateTime& local) {
    const QTime time = local.time();
    return QString::asprintf("%02d:%02dL", time.hour(), time.minute());
}

bool MainMenuScreen::signedIn() const {
    return m_state.auth().isLoggedIn();
}

QString MainMenuScreen::badgeText() const {
    // The name is uppercased when a session exists.
    return signedIn() ? m_state.auth().userName().toUpper() : QStringLiteral("OFFLINE");
}
