#pragma once

#include <QString>

class AppState;
class ToolCatalogue;

void registerWeatherTools(ToolCatalogue& catalogue);

// Opens the weather tool on top and fetches the airport's weather.
void openWeatherFor(AppState& state, const QString& icao);
