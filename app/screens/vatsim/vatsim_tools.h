#pragma once

class ToolCatalogue;

// The VATSIM ATC screen and the events list.
void registerVatsimTools(ToolCatalogue& catalogue);
