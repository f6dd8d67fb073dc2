/*
 * Builds the switcher's rows from the tool catalogue and the navigator's saved stacks, puts the
 * drop-down on the host screen's overlay stack, and switches tools by rebuilding the stack above
 * the root. A switch is a coroutine: it awaits the optional before-switch hook, then checks that
 * the switcher and its host still exist and are shown before touching the navigator.
 */
#include "navigation/quick_switcher.h"

#include "core/constants.h"
#include "core/detached_task.h"
#include "navigation/navigator.h"
#include "navigation/screen_controller.h"
#include "navigation/tool_catalogue.h"

QuickSwitcher::QuickSwitcher(Navigator& navigator, ScreenController& host, QString currentKey,
                             QObject* parent)
    : QObject(parent), m_navigator(navigator), m_host(&host), m_currentKey(std::move(currentKey)) {
    refresh();
}

void QuickSwitcher::refresh() {
    QList<SwitcherEntryRow> rows;
    for (const ToolEntry* tool : switcherTools())
        rows.append({.key = tool->key,
                     .label = tool->switcherLabel,
                     .icon = tool->icon,
                     .current = tool->key == m_currentKey,
                     .saved = m_navigator.hasRestoreScreens(tool->key)});
    m_entries.setRows(rows);
}

void QuickSwitcher::setDropdownOpen(bool open) {
    if (open == m_dropdownOpen)
        return;
    m_dropdownOpen = open;
    // While open, the drop-down sits on the overlay stack, so Esc closes it by setting this
    // property back to false, which in turn removes it from the stack.
    if (m_host && open)
        m_host->overlayOpened(this, [this] { setDropdownOpen(false); });
    else if (m_host)
        m_host->overlayClosed(this);
    Q_EMIT dropdownOpenChanged();
}

ScreenController* QuickSwitcher::defaultScreen(const QString& key) const {
    const ToolEntry* tool = findTool(key);
    // A key that has no catalogue entry or has a negative switcher order falls back to the
    // checklists; for example, "performance" (order -1) opens createTool("checklists").
    return m_navigator.createTool(tool && tool->switcherOrder >= 0 ? key : QStringLiteral("checklists"));
}

QCoro::Task<> QuickSwitcher::switchTo(QString key) {
    if (key == m_currentKey)
        co_return;
    QPointer<QuickSwitcher> self(this);
    if (m_onBeforeSwitch)
        co_await m_onBeforeSwitch();
    // The host may have closed (and taken this switcher along) meanwhile.
    if (!self || !m_host || !m_host->isShown())
        co_return;

    // A local reference, so the steps below do not read through this switcher, whose host may be
    // among the screens replaceAboveRoot removes.
    Navigator& navigator = m_navigator;
    QList<ScreenController*> stack;
    // takeRestoreScreens removes the saved factories, so each saved stack is rebuilt at most once.
    for (const Navigator::ScreenFactory& make : navigator.takeRestoreScreens(key))
        stack.append(make());
    if (stack.isEmpty())
        if (ScreenController* first = defaultScreen(key))
            stack.append(first);
    navigator.replaceAboveRoot(stack, AppConstants::switcherFadeMs);
}

void QuickSwitcher::select(const QString& key) {
    // select returns before the switch finishes; the text describes the task handed to detach.
    detach(switchTo(key), "Switching to the tool " + key);
}

void QuickSwitcher::goToMainMenu() {
    m_navigator.clearRestoreScreens();
    m_navigator.popToRoot();
}
