/*
 * Registers a factory with the tool catalogue that builds a PlaceholderScreen for any tool key,
 * using the app state's navigator.
 */
#include "screens/common/placeholder_tools.h"

#include "navigation/tool_catalogue.h"
#include "screens/common/placeholder_screen.h"
#include "shell/app_state.h"

void registerPlaceholderTool(ToolCatalogue& catalogue) {
    catalogue.setPlaceholder(
        [](AppState& state, const QString& title, const QString& key) -> ScreenController* {
            return new PlaceholderScreen(state, state.navigator(), title, key);
        });
}
