#pragma once

class ToolCatalogue;

// Every subsystem's tool screens; a new tool adds its registration here.
void registerTools(ToolCatalogue& catalogue);
