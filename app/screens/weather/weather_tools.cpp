/*
 * Registers the weather screen under "weather" and opens it, on top, for a given airport.
 */
#include "screens/weather/weather_tools.h"

#include "core/constants.h"
#include "navigation/navigator.h"
#include "navigation/tool_catalogue.h"
#include "screens/weather/weather_screen.h"
#include "shell/app_state.h"

void registerWeatherTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen("weather",
                             [](AppState& state) -> ScreenController* { return new WeatherScreen(state); });
}

void openWeatherFor(AppState& state, const QString& icao) {
    // The navigator builds the tool through the catalogue's factory; if no WeatherScreen comes
    // back, nothing is pushed or fetched.
    auto* weather = qobject_cast<WeatherScreen*>(state.navigator().createTool(QStringLiteral("weather")));
    if (!weather)
        return;
    state.navigator().push(weather, AppConstants::menuFadeMs);
    // The pick follows the push: it fills the field and starts the fetch.
    weather->pick(icao);
}
