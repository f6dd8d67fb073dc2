/*
 * Keeps the selected category, the source unit index and the typed text, and works out labels and
 * results from the UnitConversion tables on each read.
 */
#include "screens/units/unit_converter_screen.h"

#include "data/units/unit_conversion.h"
#include "shell/app_state.h"

#include <QVariantMap>

using namespace UnitConversion;

UnitConverterScreen::UnitConverterScreen(AppState& state, QObject* parent)
    : ToolScreen(state, state.navigator(), "unitconv", parent) {}

QStringList UnitConverterScreen::categoryLabels() const {
    QStringList labels;
    for (const Category& category : categories())
        labels.append(category.label);
    return labels;
}

QString UnitConverterScreen::sourceUnitLabel() const {
    // Indexing relies on selectCategory keeping the category in range and resetting the source
    // unit to 0.
    return categories()[m_selectedCategory].units[m_sourceUnit].label;
}

void UnitConverterScreen::setInput(const QString& input) {
    if (input == m_input)
        return;
    m_input = input;
    Q_EMIT changed();
}

QVariantList UnitConverterScreen::results() const {
    QVariantList list;
    // Results are computed again on every call from the current input; each entry maps the unit to
    // its formatted value.
    for (const ConversionResult& result : convert(m_selectedCategory, m_sourceUnit, m_input))
        list.append(QVariantMap{{"unit", result.unit}, {"text", formatValue(result.value)}});
    return list;
}

void UnitConverterScreen::selectCategory(int index) {
    // An index out of range is ignored and the current state is kept.
    if (index < 0 || index >= categories().size())
        return;
    m_selectedCategory = index;
    m_sourceUnit = 0;
    m_input.clear();
    Q_EMIT changed();
}

void UnitConverterScreen::cycleSourceUnit() {
    // Wraps around, so with three units index 2 goes back to 0; the typed input is kept.
    m_sourceUnit = (m_sourceUnit + 1) % int(categories()[m_selectedCategory].units.size());
    Q_EMIT changed();
}
