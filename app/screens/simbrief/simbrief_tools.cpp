/*
 * Registers the SimBrief plan screen under the key "simbrief", so that each one is built from the
 * shared application state.
 */
#include "screens/simbrief/simbrief_tools.h"

#include "navigation/tool_catalogue.h"
#include "screens/simbrief/simbrief_screen.h"

void registerSimbriefTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen("simbrief",
                             [](AppState& state) -> ScreenController* { return new SimbriefScreen(state); });
}
