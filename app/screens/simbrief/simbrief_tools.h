#pragma once

class ToolCatalogue;

// The SimBrief flight plan summary.
void registerSimbriefTools(ToolCatalogue& catalogue);
