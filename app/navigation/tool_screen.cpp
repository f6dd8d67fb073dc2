#include "navigation/tool_screen.h"

#include "widgets/quick_switcher.h"

ToolScreen::ToolScreen(AppState& state, const QString& toolKey, QObject* parent)
    : ScreenController(parent), m_state(state) {
    if (!toolKey.isEmpty())
        m_switcher = new QuickSwitcher(state, *this, toolKey, this);
}
