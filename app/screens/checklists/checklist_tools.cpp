/*
 * Adds the checklists tool to the catalogue; its factory opens the home screen over the app's
 * download service and checklist provider.
 */
#include "screens/checklists/checklist_tools.h"

#include "data/services/download_manager.h"
#include "navigation/tool_catalogue.h"
#include "screens/checklists/home_screen.h"
#include "shell/app_state.h"

void registerChecklistTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen("checklists", [](AppState& state) -> ScreenController* {
        return new HomeScreen(state, *state.services().downloads, state.checklist());
    });
}
