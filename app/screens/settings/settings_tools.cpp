/*
 * Registers the settings screen under the key "settings", so that each one is built from the
 * shared application state alone.
 */
#include "screens/settings/settings_tools.h"

#include "navigation/tool_catalogue.h"
#include "screens/settings/settings_screen.h"

void registerSettingsTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen("settings",
                             [](AppState& state) -> ScreenController* { return new SettingsScreen(state); });
}
