#pragma once

class ToolCatalogue;

// The takeoff and landing performance tool.
void registerPerformanceTools(ToolCatalogue& catalogue);
