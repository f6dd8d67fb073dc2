#pragma once

#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/units/unit_result_row.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Converts the typed number from the source unit into every other unit of the
// selected category, live. Nothing is stored: each opening starts afresh.
class UnitConverterScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(QStringList categoryLabels READ categoryLabels CONSTANT)
    Q_PROPERTY(int selectedCategory READ selectedCategory NOTIFY changed)
    Q_PROPERTY(int sourceUnit READ sourceUnit NOTIFY changed)
    Q_PROPERTY(QString sourceUnitLabel READ sourceUnitLabel NOTIFY changed)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY changed)
    // One row per target unit; none while the field holds no number.
    Q_PROPERTY(RowListModel* results READ results CONSTANT)

public:
    explicit UnitConverterScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/units/UnitConverterPage.qml"); }

    QStringList categoryLabels() const;
    int selectedCategory() const { return m_selectedCategory; }
    int sourceUnit() const { return m_sourceUnit; }
    QString sourceUnitLabel() const;
    QString input() const { return m_input; }
    void setInput(const QString& input);
    RecordListModel<UnitResultRow>* results() { return &m_results; }

    // A tap on a tab, the selected one included: first unit, empty field.
    Q_INVOKABLE void selectCategory(int index);
    Q_INVOKABLE void cycleSourceUnit();

Q_SIGNALS:
    void changed();

private:
    void syncResults();

    RecordListModel<UnitResultRow> m_results;
    int m_selectedCategory = 0;
    int m_sourceUnit = 0;
    QString m_input;
};
