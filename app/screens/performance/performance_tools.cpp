/*
 * Registers the performance tool under the key "performance", building a fresh PerformanceScreen
 * for each opening.
 */
#include "screens/performance/performance_tools.h"

#include "navigation/tool_catalogue.h"
#include "screens/performance/performance_screen.h"

void registerPerformanceTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen(
        "performance", [](AppState& state) -> ScreenController* { return new PerformanceScreen(state); });
}
