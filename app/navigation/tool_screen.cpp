/*
 * Gives each tool screen with a key its own quick switcher, parented to the screen.
 */
#include "navigation/tool_screen.h"

#include "navigation/quick_switcher.h"

ToolScreen::ToolScreen(AppState& state, Navigator& navigator, const QString& toolKey, QObject* parent)
    : ScreenController(parent), m_state(state) {
    if (!toolKey.isEmpty())
        m_switcher = new QuickSwitcher(navigator, *this, toolKey, this);
}
