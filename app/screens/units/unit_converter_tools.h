#pragma once

class ToolCatalogue;

// The unit converter.
void registerUnitConverterTools(ToolCatalogue& catalogue);
