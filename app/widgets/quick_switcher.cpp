/*
 * Backs a screen's quick-switcher dropdown: it lists the switcher tools, marking the current one
 * and those with saved screens, reports the open dropdown to its host as an overlay, and switches
 * tool by rebuilding the navigator's stack above the root.
 */
#include "widgets/quick_switcher.h"

#include "core/constants.h"
#include "navigation/navigator.h"
#include "navigation/screen_controller.h"
#include "navigation/tool_catalogue.h"
#include "shell/app_state.h"

#include <QVariantMap>

QuickSwitcher::QuickSwitcher(AppState& state, ScreenController& host, QString currentKey, QObject* parent)
    : QObject(parent), m_state(state), m_host(&host), m_currentKey(std::move(currentKey)) {}

QVariantList QuickSwitcher::entries() const {
    QVariantList result;
    for (const ToolEntry* tool : switcherTools())
        result.append(QVariantMap{{"key", tool->key},
                                  {"label", tool->switcherLabel},
                                  {"icon", tool->icon},
                                  {"current", tool->key == m_currentKey},
                                  {"saved", m_state.navigator().hasRestoreScreens(tool->key)}});
    return result;
}

void QuickSwitcher::setDropdownOpen(bool open) {
    if (open == m_dropdownOpen)
        return;
    m_dropdownOpen = open;
    // Opening registers an overlay with the host together with a callback that closes the
    // dropdown; closing unregisters it.
    if (m_host && open)
        m_host->overlayOpened(this, [this] { setDropdownOpen(false); });
    else if (m_host)
        m_host->overlayClosed(this);
    Q_EMIT dropdownOpenChanged();
}

ScreenController* QuickSwitcher::defaultScreen(const QString& key) const {
    const ToolEntry* tool = findTool(key);
    // A key that is not found, or whose switcherOrder is negative, falls back to the checklists
    // screen.
    return createToolScreen(tool && tool->switcherOrder >= 0 ? key : QStringLiteral("checklists"), m_state);
}

QCoro::Task<> QuickSwitcher::switchTo(QString key) {
    if (key == m_currentKey)
        co_return;
    // Lets the code below detect that this switcher was destroyed while the hook was awaited.
    QPointer<QuickSwitcher> self(this);
    if (m_onBeforeSwitch)
        co_await m_onBeforeSwitch();
    // The host may have closed (and taken this switcher along) meanwhile.
    if (!self || !m_host || !m_host->isShown())
        co_return;

    Navigator& navigator = m_state.navigator();
    QList<ScreenController*> stack;
    for (const Navigator::ScreenFactory& make : navigator.takeRestoreScreens(key))
        stack.append(make());
    // A tool with no saved screens opens its default screen.
    if (stack.isEmpty())
        stack.append(defaultScreen(key));
    navigator.replaceAboveRoot(stack, AppConstants::switcherFadeMs);
}

void QuickSwitcher::goToMainMenu() {
    // Saved screens are dropped before going back to the root, so no tool restores its earlier
    // stack afterwards.
    m_state.navigator().clearRestoreScreens();
    m_state.navigator().popToRoot();
}
