#pragma once

#include "navigation/tool_screen.h"

#include <QStringList>
#include <QVariantList>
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
    // One map per target unit: unit, text.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)

public:
    explicit UnitConverterScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/units/UnitConverterPage.qml"); }

    QStringList categoryLabels() const;
    int selectedCategory() const { return m_selectedCategory; }
    int sourceUnit() const { return m_sourceUnit; }
    QString sourceUnitLabel() const;
    QString input() const { return m_input; }
    void setInput(const QString& input);
    QVariantList results() const;

    // A tap on a tab, the selected one included: first unit, empty field.
    Q_INVOKABLE void selectCategory(int index);
    Q_INVOKABLE void cycleSourceUnit();

Q_SIGNALS:
    void changed();

private:
    int m_selectedCategory = 0;
    int m_sourceUnit = 0;
    QString m_input;
};
