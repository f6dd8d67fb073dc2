/*
 * Gives tool screens a quick switcher when they have a tool key, and a back action that pops only
 * the screen itself.
 */
#include "screens/tool_screen.h"

#include "app_state.h"
#include "navigator.h"
#include "widgets/quick_switcher.h"

ToolScreen::ToolScreen(AppState& state, const QString& toolKey, QObject* parent)
    : ScreenController(parent), m_state(state) {
    // An empty key means no switcher is made. The switcher is a child of the screen, so it is
    // deleted with it.
    if (!toolKey.isEmpty())
        m_switcher = new QuickSwitcher(state, *this, toolKey, this);
}

void ToolScreen::back() {
    // Pops only when this screen is on top, so a back from a screen that is covered does not
    // remove another one.
    if (m_state.navigator().top() == this)
        m_state.navigator().pop();
}
