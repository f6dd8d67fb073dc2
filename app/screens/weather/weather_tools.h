#pragma once

class ToolCatalogue;

void registerWeatherTools(ToolCatalogue& catalogue);
