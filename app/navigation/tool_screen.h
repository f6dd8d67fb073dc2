#pragma once

#include "navigation/quick_switcher.h"
#include "navigation/screen_controller.h"

#include <QString>

class AppState;
class Navigator;

// A screen opened over the main menu: a back arrow, and the quick switcher
// under its tool key (none for an empty key).
class ToolScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(QuickSwitcher* switcher READ switcher CONSTANT)

public:
    // `navigator` is the state's: the switcher works on it.
    ToolScreen(AppState& state, Navigator& navigator, const QString& toolKey, QObject* parent = nullptr);

    QuickSwitcher* switcher() const { return m_switcher; }
    AppState& state() const { return m_state; }

private:
    AppState& m_state;
    QuickSwitcher* m_switcher = nullptr;
};
