#include "widgets/quick_switcher.h"

#include "app_state.h"
#include "core/constants.h"
#include "navigator.h"
#include "screens/screen_controller.h"
#include "tool_registry.h"

#include <QMap>
#include <QVariantMap>

namespace {
// Saved stacks by tool key; in memory for this run only.
QMap<QString, QList<QuickSwitcher::ScreenFactory>>& restoreScreens() {
    static QMap<QString, QList<QuickSwitcher::ScreenFactory>> screens;
    return screens;
}
} // namespace

const QList<QuickSwitcher::Item>& QuickSwitcher::items() {
    static const QList<Item> list = {
        {"checklists", "CHECKLISTS", "checklist"},
        {"weather", "WEATHER", "cloud_queue"},
        {"notes", "NOTES", "edit_note"},
        {"atc", "VATSIM ATC", "cell_tower"},
        {"simbrief", "SIMBRIEF", "flight_takeoff"},
        {"events", "EVENTS", "event"},
        {"unitconv", "UNIT CONV", "swap_horiz"},
    };
    return list;
}

QuickSwitcher::QuickSwitcher(AppState& state, ScreenController& host, QString currentKey, QObject* parent)
    : QObject(parent), m_state(state), m_host(&host), m_currentKey(std::move(currentKey)) {}

QVariantList QuickSwitcher::entries() const {
    QVariantList result;
    for (const Item& item : items())
        result.append(QVariantMap{{"key", item.key},
                                  {"label", item.label},
                                  {"icon", item.icon},
                                  {"current", item.key == m_currentKey},
                                  {"saved", hasRestoreScreen(item.key)}});
    return result;
}

void QuickSwitcher::setRestoreScreen(const QString& key, QList<ScreenFactory> screens) {
    restoreScreens().insert(key, std::move(screens));
}

bool QuickSwitcher::hasRestoreScreen(const QString& key) {
    return restoreScreens().contains(key);
}

void QuickSwitcher::clearRestoreScreens() {
    restoreScreens().clear();
}

ScreenController* QuickSwitcher::_defaultScreen(const QString& key) const {
    for (const Item& item : items())
        if (item.key == key)
            return m_state.tools().create(key, m_state);
    return m_state.tools().create("checklists", m_state);
}

void QuickSwitcher::select(const QString& key) {
    _onItemTap(key);
}

QCoro::Task<> QuickSwitcher::_onItemTap(QString key) {
    if (key == m_currentKey)
        co_return;
    QPointer<QuickSwitcher> self(this);
    if (m_onBeforeSwitch)
        co_await m_onBeforeSwitch();
    // The host may have closed (and taken this switcher along) meanwhile.
    if (!self || !m_host || !m_host->isShown())
        co_return;

    QList<ScreenController*> stack;
    if (auto saved = restoreScreens().take(key); !saved.isEmpty()) {
        for (const ScreenFactory& make : saved)
            stack.append(make());
    } else {
        stack.append(_defaultScreen(key));
    }
    m_state.navigator().replaceAboveRoot(stack, AppConstants::switcherFadeMs);
}

void QuickSwitcher::_goToMainMenu() {
    clearRestoreScreens();
    m_state.navigator().popToRoot();
}
