#pragma once

class ToolCatalogue;

// The scratchpad: the list of the pilot's notes.
void registerNotesTools(ToolCatalogue& catalogue);
