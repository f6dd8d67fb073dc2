#pragma once

class ToolCatalogue;

// The checklist tool: its home screen over the checklists saved on the device.
void registerChecklistTools(ToolCatalogue& catalogue);
