#include "navigation/tool_catalogue.h"

#include "data/services/download_manager.h"
#include "providers/checklist_provider.h"
#include "screens/checklists/home_screen.h"
#include "screens/common/placeholder_screen.h"
#include "screens/performance/performance_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/units/unit_converter_screen.h"
#include "shell/app_state.h"

#include <QStringList>
#include <algorithm>

const QList<ToolEntry>& toolCatalogue() {
    static const QList<ToolEntry> tools = {
        {"checklists", "CHECKLISTS", "Normal & emergency procedures", "checklist", "green", "OPERATIONS",
         "CHECKLISTS", 0,
         [](AppState& state) -> ScreenController* {
             return new HomeScreen(state, DownloadManager::instance(), state.checklist());
         }},
        {"simbrief",
         "SIMBRIEF",
         "OFP dispatch & route data",
         "flight_takeoff",
         "cyan",
         "OPERATIONS",
         "SIMBRIEF",
         4,
         {}},
        {"performance", "PERFORMANCE", "Takeoff & landing calculations", "speed", "green", "OPERATIONS", "",
         -1, [](AppState& state) -> ScreenController* { return new PerformanceScreen(state); }},
        {"weather",
         "WEATHER",
         "METAR, decoded weather & ATIS",
         "cloud_queue",
         "cyan",
         "WEATHER & ATC",
         "WEATHER",
         1,
         {}},
        {"atc",
         "VATSIM ATC",
         "Online frequencies & controllers",
         "cell_tower",
         "magenta",
         "WEATHER & ATC",
         "VATSIM ATC",
         3,
         {}},
        {"events",
         "VATSIM EVENTS",
         "Upcoming events & fly-ins",
         "event",
         "magenta",
         "WEATHER & ATC",
         "EVENTS",
         5,
         {}},
        {"unitconv", "UNIT CONVERTER", "Aviation unit conversions", "swap_horiz", "amber", "TOOLS",
         "UNIT CONV", 6, [](AppState& state) -> ScreenController* { return new UnitConverterScreen(state); }},
        {"notes", "SCRATCHPAD", "Notes & quick references", "edit_note", "amber", "TOOLS", "NOTES", 2, {}},
        {"settings", "SETTINGS", "", "settings", "", "", "", -1,
         [](AppState& state) -> ScreenController* { return new SettingsScreen(state); }},
    };
    return tools;
}

const ToolEntry* findTool(const QString& key) {
    for (const ToolEntry& tool : toolCatalogue())
        if (tool.key == key)
            return &tool;
    return nullptr;
}

QList<const ToolEntry*> switcherTools() {
    QList<const ToolEntry*> tools;
    for (const ToolEntry& tool : toolCatalogue())
        if (tool.switcherOrder >= 0)
            tools.append(&tool);
    std::sort(tools.begin(), tools.end(),
              [](const ToolEntry* a, const ToolEntry* b) { return a->switcherOrder < b->switcherOrder; });
    return tools;
}

QStringList menuSections() {
    QStringList sections;
    for (const ToolEntry& tool : toolCatalogue())
        if (!tool.menuSection.isEmpty() && !sections.contains(tool.menuSection))
            sections.append(tool.menuSection);
    return sections;
}

ScreenController* createToolScreen(const QString& key, AppState& state) {
    const ToolEntry* tool = findTool(key);
    if (tool && tool->firstScreen)
        return tool->firstScreen(state);
    return new PlaceholderScreen(state, tool ? tool->title : key.toUpper(), key);
}
