#include "screens/weather/weather_tools.h"

#include "navigation/tool_catalogue.h"
#include "screens/weather/weather_screen.h"

void registerWeatherTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen("weather",
                             [](AppState& state) -> ScreenController* { return new WeatherScreen(state); });
}
