/*
 * Holds the static table of tools, the helpers that derive the switcher's ordered list and the
 * menu's sections from it, and the registry that maps tool keys to first-screen factories. The
 * table is a function-local static that lives until the program ends, so the pointers that
 * findTool and switcherTools return stay valid.
 */
#include "navigation/tool_catalogue.h"

#include <QStringList>
#include <algorithm>

const QList<ToolEntry>& toolCatalogue() {
    // A switcherOrder of -1 keeps performance and settings out of the switcher; settings also has
    // an empty menu section, so it is not a menu tile either.
    static const QList<ToolEntry> tools = {
        {"checklists", "CHECKLISTS", "Normal & emergency procedures", "checklist", "green", "OPERATIONS",
         "CHECKLISTS", 0},
        {"simbrief", "SIMBRIEF", "OFP dispatch & route data", "flight_takeoff", "cyan", "OPERATIONS",
         "SIMBRIEF", 4},
        {"performance", "PERFORMANCE", "Takeoff & landing calculations", "speed", "green", "OPERATIONS", "",
         -1},
        {"weather", "WEATHER", "METAR, decoded weather & ATIS", "cloud_queue", "cyan", "WEATHER & ATC",
         "WEATHER", 1},
        {"atc", "VATSIM ATC", "Online frequencies & controllers", "cell_tower", "magenta", "WEATHER & ATC",
         "VATSIM ATC", 3},
        {"events", "VATSIM EVENTS", "Upcoming events & fly-ins", "event", "magenta", "WEATHER & ATC",
         "EVENTS", 5},
        {"unitconv", "UNIT CONVERTER", "Aviation unit conversions", "swap_horiz", "amber", "TOOLS",
         "UNIT CONV", 6},
        {"notes", "SCRATCHPAD", "Notes & quick references", "edit_note", "amber", "TOOLS", "NOTES", 2},
        {"settings", "SETTINGS", "", "settings", "", "", "", -1},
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
    // Sorted by order 0 to 6, the switcher reads checklists, weather, notes, atc, simbrief,
    // events, unitconv.
    std::sort(tools.begin(), tools.end(),
              [](const ToolEntry* a, const ToolEntry* b) { return a->switcherOrder < b->switcherOrder; });
    return tools;
}

QStringList menuSections() {
    QStringList sections;
    // Sections keep the order of their first tool (OPERATIONS, WEATHER & ATC, TOOLS); the empty
    // section of settings is skipped.
    for (const ToolEntry& tool : toolCatalogue())
        if (!tool.menuSection.isEmpty() && !sections.contains(tool.menuSection))
            sections.append(tool.menuSection);
    return sections;
}

void ToolCatalogue::registerScreen(const QString& key, Factory firstScreen) {
    // Registering a key again replaces its factory.
    m_screens.insert(key, std::move(firstScreen));
}

void ToolCatalogue::setPlaceholder(PlaceholderFactory placeholder) {
    m_placeholder = std::move(placeholder);
}

ScreenController* ToolCatalogue::createScreen(const QString& key, AppState& state) const {
    // A registered factory wins over the placeholder; an unknown key such as "foo" gets a
    // placeholder titled "FOO".
    if (const auto own = m_screens.constFind(key); own != m_screens.cend())
        return (*own)(state);
    if (!m_placeholder)
        return nullptr;
    const ToolEntry* tool = findTool(key);
    return m_placeholder(state, tool ? tool->title : key.toUpper(), key);
}
