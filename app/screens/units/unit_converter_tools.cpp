/*
 * Registers the unit converter in the tool catalogue under "unitconv", building a new
 * UnitConverterScreen from the app state.
 */
#include "screens/units/unit_converter_tools.h"

#include "navigation/tool_catalogue.h"
#include "screens/units/unit_converter_screen.h"

void registerUnitConverterTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen(
        "unitconv", [](AppState& state) -> ScreenController* { return new UnitConverterScreen(state); });
}
