/*
 * Drives the main menu. A one-second coarse timer refreshes the UTC time, date and local time
 * strings while the screen is shown. The sections are built as nested variant maps for the view.
 * Menu actions go to the app state's tool registry, navigator and settings. The timer runs only
 * between onShown and onHidden, and each tick while shown sets all three strings before emitting a
 * single clockChanged.
 */
#include "screens/main_menu_screen.h"

#include "app_state.h"
#include "core/clock.h"
#include "core/constants.h"
#include "navigator.h"
#include "providers/settings_provider.h"
#include "tool_registry.h"

#include <QVariantMap>

MainMenuScreen::MainMenuScreen(AppState& state, QObject* parent) : ScreenController(parent), m_state(state) {
    // One tick per second drives the seconds of the UTC clock.
    m_clock.setInterval(1000);
    m_clock.setTimerType(Qt::CoarseTimer);
    connect(&m_clock, &QTimer::timeout, this, &MainMenuScreen::_updateClock);
}

void MainMenuScreen::onShown() {
    // Fills the strings at once, so the view does not show stale or empty times for the first
    // second.
    _updateClock();
    m_clock.start();
}

void MainMenuScreen::onHidden() {
    m_clock.stop();
}

QString MainMenuScreen::versionLabel() const {
    return "V" + AppConstants::version;
}

QVariantList MainMenuScreen::sections() const {
    struct Row {
        const char* key;
        const char* title;
        const char* subtitle;
        const char* accent;
        const char* icon;
    };
    // Builds one section map: its label, and an items list of per-tile maps keyed as the view
    // reads them.
    auto section = [](const char* label, std::initializer_list<Row> rows) {
        QVariantList items;
        for (const Row& row : rows)
            items.append(QVariantMap{{"key", row.key},
                                     {"title", row.title},
                                     {"subtitle", row.subtitle},
                                     {"accent", row.accent},
                                     {"icon", row.icon}});
        return QVariantMap{{"label", label}, {"items", items}};
    };
    return {
        section("OPERATIONS",
                {{"checklists", "CHECKLISTS", "Normal & emergency procedures", "green", "checklist"},
                 {"simbrief", "SIMBRIEF", "OFP dispatch & route data", "cyan", "flight_takeoff"},
                 {"performance", "PERFORMANCE", "Takeoff & landing calculations", "green", "speed"}}),
        section("WEATHER & ATC",
                {{"weather", "WEATHER", "METAR, decoded weather & ATIS", "cyan", "cloud_queue"},
                 {"atc", "VATSIM ATC", "Online frequencies & controllers", "magenta", "cell_tower"},
                 {"events", "VATSIM EVENTS", "Upcoming events & fly-ins", "magenta", "event"}}),
        section("TOOLS", {{"unitconv", "UNIT CONVERTER", "Aviation unit conversions", "amber", "swap_horiz"},
                          {"notes", "SCRATCHPAD", "Notes & quick references", "amber", "edit_note"}}),
    };
}

void MainMenuScreen::openTool(const QString& key) {
    // The registry builds a new screen for the key, and the navigator pushes it with the menu
    // fade.
    _navigate(m_state.tools().create(key, m_state));
}

void MainMenuScreen::toggleNightMode() {
    m_state.settings().toggleNightMode();
}

void MainMenuScreen::_navigate(ScreenController* screen) {
    m_state.navigator().push(screen, AppConstants::menuFadeMs);
}

void MainMenuScreen::_updateClock() {
    // A tick that arrives after the screen was hidden changes nothing.
    if (!isShown())
        return;
    const Clock& clock = Clock::instance();
    const QDateTime utc = clock.nowUtc();
    const QDateTime local = clock.nowLocal();
    m_utcTime = formatUtcTime(utc);
    m_dateText = formatDate(utc);
    m_localTime = formatLocalTime(local);
    Q_EMIT clockChanged();
}

QString MainMenuScreen::formatUtcTime(const QDateTime& utc) {
    // Converted to UTC first, so even a local QDateTime prints UTC; 9:05:03 prints as "09:05:03".
    const QTime time = utc.toUTC().time();
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QString MainMenuScreen::formatDate(const QDateTime& utc) {
    // Indexed by month() - 1, since QDate months run from 1 to 12; the day is zero-padded and the
    // year printed in full.
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QDate date = utc.toUTC().date();
    return QString::asprintf("%02d %s %d", date.day(), months[date.month() - 1], date.year());
}

QString MainMenuScreen::formatLocalTime(const QDateTime& local) {
    const QTime time = local.time();
    // Hours and minutes only, with an L suffix marking local time: 14:07 prints as "14:07L".
    return QString::asprintf("%02d:%02dL", time.hour(), time.minute());
}
