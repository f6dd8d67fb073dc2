/*
 * Builds the tool catalogue by calling every subsystem's registration function in turn.
 */
#include "shell/tool_registration.h"

#include "screens/checklists/checklist_tools.h"
#include "screens/common/placeholder_tools.h"
#include "screens/notes/notes_tools.h"
#include "screens/performance/performance_tools.h"
#include "screens/settings/settings_tools.h"
#include "screens/simbrief/simbrief_tools.h"
#include "screens/units/unit_converter_tools.h"
#include "screens/vatsim/vatsim_tools.h"
#include "screens/weather/weather_tools.h"

// The catalogue receives the registrations in the order of these calls, beginning with the
// placeholder tool.
void registerTools(ToolCatalogue& catalogue) {
    registerPlaceholderTool(catalogue);
    registerChecklistTools(catalogue);
    registerPerformanceTools(catalogue);
    registerUnitConverterTools(catalogue);
    registerNotesTools(catalogue);
    registerSettingsTools(catalogue);
    registerSimbriefTools(catalogue);
    registerWeatherTools(catalogue);
    registerVatsimTools(catalogue);
}
