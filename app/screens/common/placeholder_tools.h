#pragma once

class ToolCatalogue;

// The page of every tool that has no screen of its own yet.
void registerPlaceholderTool(ToolCatalogue& catalogue);
