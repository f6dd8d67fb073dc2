#pragma once

#include "data/simbrief/simbrief_ofp.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "widgets/label_value_row.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class FlightProvider;
class SimbriefService;

// A one-page summary of the pilot's latest SimBrief flight plan. The first
// time, it asks for the Pilot ID; afterwards it loads the plan for the stored
// ID as soon as it opens. Only the Pilot ID outlives the screen.
class Clock;

class SimbriefScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")

    Q_PROPERTY(QString pilotIdInput READ pilotIdInput WRITE setPilotIdInput NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY changed)
    // What the body shows: "loading", "entry" (the Pilot ID view) or "plan".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // The current flight, shared with the other tools ("EDDF → EGLL  ALTN EDDK").
    Q_PROPERTY(bool hasFlight READ hasFlight NOTIFY flightChanged)
    Q_PROPERTY(QString flightText READ flightText NOTIFY flightChanged)
    Q_PROPERTY(QString alternateIcao READ alternateIcao NOTIFY flightChanged)
    Q_PROPERTY(QString typedDeparture MEMBER m_typedDeparture NOTIFY flightChanged)
    Q_PROPERTY(QString typedDestination MEMBER m_typedDestination NOTIFY flightChanged)
    Q_PROPERTY(QString typedFlightError READ typedFlightError NOTIFY flightChanged)
    // Shown under the Pilot ID field; empty when there is none.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool canRefresh READ hasPlan NOTIFY changed)
    // A refresh failed while a plan is shown: the plan stays, the failure
    // stands above it.
    Q_PROPERTY(bool hasRefreshFailure READ hasRefreshFailure NOTIFY changed)
    // "PLAN FETCHED 14:32Z"
    Q_PROPERTY(QString planAgeText READ planAgeText NOTIFY changed)
    Q_PROPERTY(QString siteHint READ siteHint CONSTANT)

    // The plan; empty texts while there is none.
    Q_PROPERTY(QString originIcao READ originIcao NOTIFY changed)
    Q_PROPERTY(QString originName READ originName NOTIFY changed)
    Q_PROPERTY(QString destinationIcao READ destinationIcao NOTIFY changed)
    Q_PROPERTY(QString destinationName READ destinationName NOTIFY changed)
    Q_PROPERTY(QString routeText READ routeText NOTIFY changed) // "DCT" for an empty route
    Q_PROPERTY(QString fuelTitle READ fuelTitle NOTIFY changed)
    Q_PROPERTY(QString weightsTitle READ weightsTitle NOTIFY changed)
    Q_PROPERTY(RowListModel* flightInfoRows READ flightInfoRows CONSTANT)
    Q_PROPERTY(RowListModel* fuelRows READ fuelRows CONSTANT)
    Q_PROPERTY(RowListModel* weightRows READ weightRows CONSTANT)

public:
    static inline const QString emptyPilotIdMessage = QStringLiteral("ENTER YOUR SIMBRIEF PILOT ID");

    explicit SimbriefScreen(AppState& state, QObject* parent = nullptr);
    SimbriefScreen(AppState& state, SimbriefService& service, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/simbrief/SimbriefPage.qml"); }

    QString pilotIdInput() const { return m_pilotIdInput; }
    void setPilotIdInput(const QString& text);
    bool isLoading() const { return m_loading; }
    bool isInitialized() const { return m_initialized; }
    QString body() const;
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    bool hasPlan() const { return m_ofp.has_value(); }
    bool hasRefreshFailure() const { return hasPlan() && hasError(); }
    QString planAgeText() const;
    const std::optional<SimbriefOFP>& ofp() const { return m_ofp; }
    QString siteHint() const;

    QString originIcao() const { return planText(&SimbriefOFP::originIcao); }
    QString originName() const { return planText(&SimbriefOFP::originName); }
    QString destinationIcao() const { return planText(&SimbriefOFP::destinationIcao); }
    QString destinationName() const { return planText(&SimbriefOFP::destinationName); }
    QString routeText() const;
    QString fuelTitle() const;
    QString weightsTitle() const;
    RecordListModel<LabelValueRow>* flightInfoRows() { return &m_flightInfo; }
    RecordListModel<LabelValueRow>* fuelRows() { return &m_fuel; }
    RecordListModel<LabelValueRow>* weightRows() { return &m_weights; }

    // "LOAD OFP", Enter in the field and the refresh button.
    Q_INVOKABLE void load();
    // An airport of the plan or the flight: its weather on top.
    Q_INVOKABLE void openWeather(const QString& icao);
    // A flight without SimBrief: the codes typed into DEP and DEST.
    Q_INVOKABLE void setTypedFlight();
    Q_INVOKABLE void clearFlight();
    // "CHANGE PILOT ID": back to the Pilot ID view, the field keeping its text.
    Q_INVOKABLE void changePilotId();

    // The opening sequence and one load, finished when their tasks are.
    QCoro::Task<> initialise();
    QCoro::Task<> fetchOFP();

    bool hasFlight() const;
    QString flightText() const;
    QString alternateIcao() const;
    QString typedFlightError() const { return m_typedFlightError; }

Q_SIGNALS:
    void changed();
    void flightChanged();

protected:
    void onShown() override;

private:
    QString planText(QString SimbriefOFP::*field) const { return m_ofp ? (*m_ofp).*field : QString(); }
    void showPlan(std::optional<SimbriefOFP> ofp);

    SimbriefService& m_service;
    const Clock& m_clock;
    FlightProvider& m_flight;
    QString m_typedDeparture;
    QString m_typedDestination;
    QString m_typedFlightError;
    QDateTime m_planFetchedAt;
    QString m_pilotIdInput;
    bool m_loading = false;
    bool m_initialized = false;
    std::optional<QString> m_errorMessage;
    std::optional<SimbriefOFP> m_ofp;
    RecordListModel<LabelValueRow> m_flightInfo;
    RecordListModel<LabelValueRow> m_fuel;
    RecordListModel<LabelValueRow> m_weights;
};
