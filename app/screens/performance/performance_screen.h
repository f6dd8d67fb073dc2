#pragma once

#include "data/models/performance_data.h"
#include "data/services/performance_form.h"
#include "data/services/performance_result_text.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/performance/speed_card_row.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class PerformanceService;

// Takeoff and landing figures for one aircraft, flap setting and set of
// conditions. Nothing is stored: each opening starts from the defaults.
class PerformanceScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")

    // Two-button toggles: labels, the palette role of each when selected, the selection.
    Q_PROPERTY(QStringList modeLabels READ modeLabels CONSTANT)
    Q_PROPERTY(QStringList modeAccents READ toggleAccents CONSTANT)
    Q_PROPERTY(int mode READ mode NOTIFY selectionChanged)
    Q_PROPERTY(QStringList windLabels READ windLabels CONSTANT)
    Q_PROPERTY(QStringList windAccents READ toggleAccents CONSTANT)
    Q_PROPERTY(int wind READ wind NOTIFY selectionChanged) // 0 HEAD, 1 TAIL
    Q_PROPERTY(bool headwind READ headwind NOTIFY selectionChanged)

    // Chips, selected in cyan.
    Q_PROPERTY(QStringList aircraftNames READ aircraftNames CONSTANT)
    Q_PROPERTY(int selectedAircraft READ selectedAircraft NOTIFY selectionChanged)
    Q_PROPERTY(QStringList flapLabels READ flapLabels NOTIFY selectionChanged)
    Q_PROPERTY(int selectedFlap READ selectedFlap NOTIFY selectionChanged)

    // The fields as typed; read only by CALCULATE.
    Q_PROPERTY(QString weightText READ weightText WRITE setWeightText NOTIFY fieldsChanged)
    Q_PROPERTY(QString elevationText READ elevationText WRITE setElevationText NOTIFY fieldsChanged)
    Q_PROPERTY(QString temperatureText READ temperatureText WRITE setTemperatureText NOTIFY fieldsChanged)
    Q_PROPERTY(QString qnhText READ qnhText WRITE setQnhText NOTIFY fieldsChanged)
    Q_PROPERTY(QString windText READ windText WRITE setWindText NOTIFY fieldsChanged)
    Q_PROPERTY(QString runwayText READ runwayText WRITE setRunwayText NOTIFY fieldsChanged)

    // The results block; empty texts while there is no result.
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(RowListModel* speedCards READ speedCards CONSTANT)
    Q_PROPERTY(QString requiredText READ requiredText NOTIFY resultChanged)
    Q_PROPERTY(QString availableText READ availableText NOTIFY resultChanged)
    Q_PROPERTY(QString marginText READ marginText NOTIFY resultChanged)
    Q_PROPERTY(QString marginRole READ statusRole NOTIFY resultChanged)
    Q_PROPERTY(QString maxWeightLabel READ maxWeightLabel NOTIFY resultChanged)
    Q_PROPERTY(QString maxWeightText READ maxWeightText NOTIFY resultChanged)
    Q_PROPERTY(QString maxWeightRole READ maxWeightRole NOTIFY resultChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY resultChanged)
    Q_PROPERTY(QString statusRole READ statusRole NOTIFY resultChanged)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY resultChanged)
    // Why the status asks to check the inputs; empty otherwise.
    Q_PROPERTY(QString statusReason READ statusReason NOTIFY resultChanged)
    Q_PROPERTY(QString notice READ notice CONSTANT)

public:
    explicit PerformanceScreen(AppState& state, QObject* parent = nullptr);
    PerformanceScreen(AppState& state, const PerformanceService& service, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/performance/PerformancePage.qml"); }

    QStringList modeLabels() const;
    QStringList windLabels() const;
    QStringList toggleAccents() const;
    int mode() const { return m_mode == PerformanceMode::takeoff ? 0 : 1; }
    int wind() const { return m_headwind ? 0 : 1; }
    bool headwind() const { return m_headwind; }

    QStringList aircraftNames() const;
    int selectedAircraft() const { return m_aircraft; }
    QStringList flapLabels() const;
    int selectedFlap() const { return m_flap; }

    QString weightText() const { return m_texts.weight; }
    QString elevationText() const { return m_texts.elevation; }
    QString temperatureText() const { return m_texts.temperature; }
    QString qnhText() const { return m_texts.qnh; }
    QString windText() const { return m_texts.wind; }
    QString runwayText() const { return m_texts.runwayLength; }
    void setWeightText(const QString& text) { setField(m_texts.weight, text); }
    void setElevationText(const QString& text) { setField(m_texts.elevation, text); }
    void setTemperatureText(const QString& text) { setField(m_texts.temperature, text); }
    void setQnhText(const QString& text) { setField(m_texts.qnh, text); }
    void setWindText(const QString& text) { setField(m_texts.wind, text); }
    void setRunwayText(const QString& text) { setField(m_texts.runwayLength, text); }

    bool hasResult() const { return m_result.has_value(); }
    RecordListModel<SpeedCardRow>* speedCards() { return &m_speedCards; }
    QString requiredText() const { return m_result ? m_result->required : QString(); }
    QString availableText() const { return m_result ? m_result->available : QString(); }
    QString marginText() const { return m_result ? m_result->margin : QString(); }
    QString maxWeightLabel() const { return m_result ? m_result->maxWeightLabel : QString(); }
    QString maxWeightText() const { return m_result ? m_result->maxWeight : QString(); }
    QString maxWeightRole() const;
    QString statusText() const { return m_result ? m_result->status : QString(); }
    QString statusRole() const;
    QString statusReason() const { return m_result ? m_result->statusReason : QString(); }
    QString statusIcon() const;
    QString notice() const { return PerformanceText::notice; }

    // Mode or aircraft: first flap, the maximum weight for the pair, no result.
    Q_INVOKABLE void selectMode(int index);
    Q_INVOKABLE void selectAircraft(int index);
    // Flap: no result.
    Q_INVOKABLE void selectFlap(int index);
    // HEAD (0) or TAIL (1): the result stays until the next CALCULATE.
    Q_INVOKABLE void selectWind(int index);
    Q_INVOKABLE void calculate();

Q_SIGNALS:
    void selectionChanged();
    void fieldsChanged();
    void resultChanged();

private:
    const AircraftPerformanceProfile& profile() const;
    void setField(QString& field, const QString& text);
    // A new flap list and weight for the mode and aircraft just chosen.
    void restartSelection();
    void clearResult();
    void syncSpeedCards();

    const PerformanceService& m_service;
    RecordListModel<SpeedCardRow> m_speedCards;
    PerformanceMode m_mode = PerformanceMode::takeoff;
    int m_aircraft = 0;
    int m_flap = 0;
    bool m_headwind = true;
    PerformanceForm::FieldTexts m_texts;
    std::optional<PerformanceResultText> m_result;
};
