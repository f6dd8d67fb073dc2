#include "screens/menu/main_menu_screen.h"

#include "core/clock.h"
#include "core/constants.h"
#include "navigation/navigator.h"
#include "navigation/tool_catalogue.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "shell/app_state.h"

MainMenuScreen::MainMenuScreen(AppState& state, QObject* parent)
    : ScreenController(parent), m_timeSource(*state.services().clock), m_state(state) {
    QList<MenuSectionRow> sections;
    for (const QString& section : menuSections()) {
        auto* tiles = new RecordListModel<MenuTileRow>(this);
        QList<MenuTileRow> rows;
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
    connect(&state.auth(), &AuthProvider::changed, this, &MainMenuScreen::accountChanged);
    m_clock.setInterval(1000);
    m_clock.setTimerType(Qt::CoarseTimer);
    connect(&m_clock, &QTimer::timeout, this, &MainMenuScreen::updateClock);
}

void MainMenuScreen::onShown() {
    updateClock();
    m_clock.start();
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
    return signedIn() ? m_state.auth().userName().toUpper() : QStringLiteral("OFFLINE");
}
