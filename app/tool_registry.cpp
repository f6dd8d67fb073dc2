/*
 * Builds a tool's first screen from its key, using a registered factory if there is one and
 * otherwise a placeholder titled from a fixed table.
 */
#include "tool_registry.h"

#include "screens/placeholder_screen.h"
#include "screens/unit_converter_screen.h"

ToolRegistry::ToolRegistry() {
    add("unitconv", [](AppState& state) { return new UnitConverterScreen(state); });
}

void ToolRegistry::add(const QString& key, Factory factory) {
    m_factories.insert(key, std::move(factory));
}

ScreenController* ToolRegistry::create(const QString& key, AppState& state) const {
    auto it = m_factories.constFind(key);
    if (it != m_factories.constEnd())
        return (*it)(state);
    // Any other key, including an unknown one, gets a placeholder rather than null.
    return new PlaceholderScreen(state, title(key), key);
}

QString ToolRegistry::title(const QString& key) {
    static const QHash<QString, QString> titles = {
        {"checklists", "CHECKLISTS"},   {"simbrief", "SIMBRIEF"}, {"performance", "PERFORMANCE"},
        {"weather", "WEATHER"},         {"atc", "VATSIM ATC"},    {"events", "VATSIM EVENTS"},
        {"unitconv", "UNIT CONVERTER"}, {"notes", "SCRATCHPAD"},  {"settings", "SETTINGS"},
    };
    // A key missing from the table shows upper-cased, e.g. "metar" gives "METAR".
    return titles.value(key, key.toUpper());
}
