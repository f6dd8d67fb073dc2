/*
 * Registers the two VATSIM screens with the tool catalogue under the keys "atc" and "events". Each
 * factory builds a new screen from the shared application state.
 */
#include "screens/vatsim/vatsim_tools.h"

#include "navigation/tool_catalogue.h"
#include "screens/vatsim/vatsim_events_screen.h"
#include "screens/vatsim/vatsim_info_screen.h"

void registerVatsimTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen(
        "atc", [](AppState& state) -> ScreenController* { return new VatsimInfoScreen(state); });
    catalogue.registerScreen(
        "events", [](AppState& state) -> ScreenController* { return new VatsimEventsScreen(state); });
}
