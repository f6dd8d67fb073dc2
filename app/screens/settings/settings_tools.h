#pragma once

class ToolCatalogue;

// The settings screen, opened by its key from the gear buttons.
void registerSettingsTools(ToolCatalogue& catalogue);
