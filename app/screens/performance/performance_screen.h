#pragma once

#include "data/flight/performance_fill.h"
#include "data/models/performance_data.h"
#include "data/services/performance_form.h"
#include "data/services/performance_result_text.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/performance/runway_picker.h"
#include "screens/performance/speed_card_row.h"

#include <QHash>
#include <QSet>

#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class FlightProvider;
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
    // The airport and runway the figures are for; picking a runway fills the
    // fields it knows, FILL applies them again over the pilot's edits.
    Q_PROPERTY(RunwayPicker* runwayPicker READ runwayPicker CONSTANT)
    // Where a filled value came from ("PLAN", "RWY 25C", "METAR EDDF 1350Z");
    // empty for what the pilot typed.
    Q_PROPERTY(QString weightSource READ weightSource NOTIFY fillChanged)
    Q_PROPERTY(QString elevationSource READ elevationSource NOTIFY fillChanged)
    Q_PROPERTY(QString temperatureSource READ temperatureSource NOTIFY fillChanged)
    Q_PROPERTY(QString qnhSource READ qnhSource NOTIFY fillChanged)
    Q_PROPERTY(QString windSource READ windSource NOTIFY fillChanged)
    Q_PROPERTY(QString runwaySource READ runwaySource NOTIFY fillChanged)
    // "CALM", "VARIABLE WIND", "GUST 22 KT HEAD".
    Q_PROPERTY(QString windNote READ windNote NOTIFY fillChanged)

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
    // The pilot's typing: the field is theirs until FILL.
    void setWeightText(const QString& text) { editByPilot(PerformanceField::weight, text); }
    void setElevationText(const QString& text) { editByPilot(PerformanceField::elevation, text); }
    void setTemperatureText(const QString& text) { editByPilot(PerformanceField::temperature, text); }
    void setQnhText(const QString& text) { editByPilot(PerformanceField::qnh, text); }
    void setWindText(const QString& text) { editByPilot(PerformanceField::wind, text); }
    void setRunwayText(const QString& text) { editByPilot(PerformanceField::runwayLength, text); }
    RunwayPicker* runwayPicker() { return &m_picker; }
    QString weightSource() const { return sourceOf(PerformanceField::weight); }
    QString elevationSource() const { return sourceOf(PerformanceField::elevation); }
    QString temperatureSource() const { return sourceOf(PerformanceField::temperature); }
    QString qnhSource() const { return sourceOf(PerformanceField::qnh); }
    QString windSource() const { return sourceOf(PerformanceField::wind); }
    QString runwaySource() const { return sourceOf(PerformanceField::runwayLength); }
    QString windNote() const { return m_windNote; }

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
    // LOAD: the typed airport's runways and METAR.
    Q_INVOKABLE void loadAirport();
    // FILL: everything the flight, the runway and the METAR give, over the pilot's edits.
    Q_INVOKABLE void fill();

Q_SIGNALS:
    void selectionChanged();
    void fieldsChanged();
    void resultChanged();
    void fillChanged();

protected:
    void onShown() override;

private:
    const AircraftPerformanceProfile& profile() const;
    void setField(QString& field, const QString& text);
    void editByPilot(PerformanceField field, const QString& text);
    QString sourceOf(PerformanceField field) const;
    void applyFlightFill(FillKind kind);
    // The flight's airport for the mode: departure for takeoff, destination for landing.
    QString flightAirport(PerformanceMode mode) const;
    QString plannedRunway() const;
    // A new flap list and weight for the mode and aircraft just chosen.
    void restartSelection();
    void clearResult();
    void syncSpeedCards();

    const PerformanceService& m_service;
    FlightProvider& m_flight;
    RunwayPicker m_picker;
    QHash<PerformanceField, FilledValue> m_sources;
    QSet<PerformanceField> m_edited;
    QString m_windNote;
    bool m_aircraftChosen = false;
    RecordListModel<SpeedCardRow> m_speedCards;
    PerformanceMode m_mode = PerformanceMode::takeoff;
    int m_aircraft = 0;
    int m_flap = 0;
    bool m_headwind = true;
    PerformanceForm::FieldTexts m_texts;
    std::optional<PerformanceResultText> m_result;
};
