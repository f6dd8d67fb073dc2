#pragma once

#include "data/network/vatsim_records.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/flight/flight_picks.h"
#include "screens/vatsim/vatsim_rows.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

// Live network information in two tabs: the controllers, traffic, METAR and
// ATIS of one airport, and the controllers along a route. Each tab keeps its
// results while the other is shown; nothing is kept once the screen closes.
class AirportLookup;
class Clock;
class FlightProvider;
class VatsimService;

class VatsimInfoScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY tabChanged)
    Q_PROPERTY(bool hasStats READ hasStats NOTIFY statsChanged)
    // "1234P 156C"
    Q_PROPERTY(QString statsText READ statsText NOTIFY statsChanged)

    Q_PROPERTY(QString airportCode READ airportCode WRITE setAirportCode NOTIFY airportCodeChanged)
    // DEP, DEST and ALTN of the current flight: one tap searches.
    Q_PROPERTY(RowListModel* flightPicks READ flightPicks CONSTANT)
    Q_PROPERTY(bool airportLoading READ airportLoading NOTIFY airportStateChanged)
    Q_PROPERTY(bool hasAirportError READ hasAirportError NOTIFY airportStateChanged)
    Q_PROPERTY(QString airportError READ airportError NOTIFY airportStateChanged)
    // The latest airport search could not reach the network (or the weather
    // service for the METAR): what failed, in a pilot's words, with RETRY.
    Q_PROPERTY(bool hasAirportFailure READ hasAirportFailure NOTIFY airportStateChanged)
    Q_PROPERTY(QString airportFailureTitle READ airportFailureTitle NOTIFY airportStateChanged)
    Q_PROPERTY(QString airportFailureReason READ airportFailureReason NOTIFY airportStateChanged)
    // The network's answer is known for the airport shown: only then are its
    // controllers and traffic (or their absence) shown.
    Q_PROPERTY(bool hasFeed READ hasFeed NOTIFY airportResultsChanged)
    // "FEED 2 MIN OLD", amber once older than two minutes.
    Q_PROPERTY(QString feedAgeText READ feedAgeText NOTIFY ageChanged)
    Q_PROPERTY(QString feedAgeRole READ feedAgeRole NOTIFY ageChanged)
    // Nothing found yet: the prompt instead of the sections.
    Q_PROPERTY(bool airportEmpty READ airportEmpty NOTIFY airportResultsChanged)
    Q_PROPERTY(QString controllersTitle READ controllersTitle NOTIFY airportResultsChanged)
    Q_PROPERTY(RowListModel* controllers READ controllers CONSTANT)
    Q_PROPERTY(bool hasTraffic READ hasTraffic NOTIFY airportResultsChanged)
    Q_PROPERTY(int departures READ departures NOTIFY airportResultsChanged)
    Q_PROPERTY(int arrivals READ arrivals NOTIFY airportResultsChanged)
    // The first 20 flights.
    Q_PROPERTY(RowListModel* pilots READ pilots CONSTANT)
    Q_PROPERTY(bool hasMetar READ hasMetar NOTIFY airportResultsChanged)
    Q_PROPERTY(QString metar READ metar NOTIFY airportResultsChanged)
    Q_PROPERTY(bool hasAtis READ hasAtis NOTIFY airportResultsChanged)
    Q_PROPERTY(QString atisTitle READ atisTitle NOTIFY airportResultsChanged)
    Q_PROPERTY(QString atisFrequency READ atisFrequency NOTIFY airportResultsChanged)
    Q_PROPERTY(QString atisName READ atisName NOTIFY airportResultsChanged)
    Q_PROPERTY(QString atisText READ atisText NOTIFY airportResultsChanged)

    Q_PROPERTY(QString departureCode READ departureCode WRITE setDepartureCode NOTIFY routeCodesChanged)
    Q_PROPERTY(QString arrivalCode READ arrivalCode WRITE setArrivalCode NOTIFY routeCodesChanged)
    Q_PROPERTY(bool routeLoading READ routeLoading NOTIFY routeStateChanged)
    Q_PROPERTY(bool hasRouteError READ hasRouteError NOTIFY routeStateChanged)
    Q_PROPERTY(QString routeError READ routeError NOTIFY routeStateChanged)
    Q_PROPERTY(QString networkFailureTitle READ networkFailureTitle CONSTANT)
    Q_PROPERTY(bool hasRouteFailure READ hasRouteFailure NOTIFY routeStateChanged)
    Q_PROPERTY(QString routeFailureReason READ routeFailureReason NOTIFY routeStateChanged)
    Q_PROPERTY(QString routeAgeText READ routeAgeText NOTIFY ageChanged)
    Q_PROPERTY(QString routeAgeRole READ routeAgeRole NOTIFY ageChanged)
    Q_PROPERTY(bool hasRoute READ hasRoute NOTIFY routeResultsChanged)
    Q_PROPERTY(QString routeDeparture READ routeDeparture NOTIFY routeCodesChanged)
    Q_PROPERTY(QString routeArrival READ routeArrival NOTIFY routeCodesChanged)
    // "7 ATC"
    Q_PROPERTY(QString routeTotal READ routeTotal NOTIFY routeResultsChanged)
    Q_PROPERTY(QString departureTitle READ departureTitle NOTIFY routeResultsChanged)
    Q_PROPERTY(QString enrouteTitle READ enrouteTitle NOTIFY routeResultsChanged)
    Q_PROPERTY(QString arrivalTitle READ arrivalTitle NOTIFY routeResultsChanged)
    Q_PROPERTY(RowListModel* departureControllers READ departureControllers CONSTANT)
    Q_PROPERTY(RowListModel* enrouteControllers READ enrouteControllers CONSTANT)
    Q_PROPERTY(RowListModel* arrivalControllers READ arrivalControllers CONSTANT)

public:
    static constexpr int shownFlights = 20;
    // A feed older than this is shown as old.
    static constexpr std::chrono::seconds oldFeed{2 * 60};
    static inline const QString networkUnreachable = QStringLiteral("COULD NOT REACH THE VATSIM NETWORK");

    explicit VatsimInfoScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/vatsim/VatsimInfoPage.qml"); }

    int selectedTab() const { return m_selectedTab; }
    bool hasStats() const { return m_stats.has_value(); }
    QString statsText() const;

    QString airportCode() const { return m_airportCode; }
    void setAirportCode(const QString& text);
    bool airportLoading() const { return m_airportLoading; }
    bool hasAirportError() const { return m_airportError.has_value(); }
    QString airportError() const { return m_airportError.value_or(QString()); }
    bool hasAirportFailure() const { return !m_airportFailures.isEmpty(); }
    QString airportFailureTitle() const;
    QString airportFailureReason() const { return m_airportFailures.join(QLatin1Char('\n')); }
    bool hasFeed() const { return m_airportFeedAt.isValid(); }
    QString feedAgeText() const { return ageTextOf(m_airportFeedAt); }
    QString feedAgeRole() const { return ageRoleOf(m_airportFeedAt); }
    bool airportEmpty() const;
    QString controllersTitle() const;
    RecordListModel<ControllerRow>* controllers() { return &m_controllerRows; }
    bool hasTraffic() const { return m_traffic.has_value(); }
    int departures() const { return m_traffic ? m_traffic->departures : 0; }
    int arrivals() const { return m_traffic ? m_traffic->arrivals : 0; }
    RecordListModel<PilotRow>* pilots() { return &m_pilotRows; }
    bool hasMetar() const { return m_metar.has_value(); }
    QString metar() const { return m_metar.value_or(QString()); }
    bool hasAtis() const { return m_atis.has_value(); }
    QString atisTitle() const;
    QString atisFrequency() const { return m_atis ? m_atis->frequency : QString(); }
    QString atisName() const { return m_atis ? m_atis->name : QString(); }
    QString atisText() const { return m_atis ? m_atis->atisText : QString(); }

    QString departureCode() const { return m_departureCode; }
    void setDepartureCode(const QString& text);
    QString arrivalCode() const { return m_arrivalCode; }
    void setArrivalCode(const QString& text);
    bool routeLoading() const { return m_routeLoading; }
    bool hasRouteError() const { return m_routeError.has_value(); }
    QString routeError() const { return m_routeError.value_or(QString()); }
    QString networkFailureTitle() const { return networkUnreachable; }
    bool hasRouteFailure() const { return m_routeFailure.has_value(); }
    QString routeFailureReason() const { return m_routeFailure.value_or(QString()); }
    QString routeAgeText() const { return ageTextOf(m_routeFeedAt); }
    QString routeAgeRole() const { return ageRoleOf(m_routeFeedAt); }
    bool hasRoute() const { return m_route.has_value(); }
    QString routeDeparture() const { return m_departureCode.trimmed().toUpper(); }
    QString routeArrival() const { return m_arrivalCode.trimmed().toUpper(); }
    QString routeTotal() const;
    QString departureTitle() const;
    QString enrouteTitle() const;
    QString arrivalTitle() const;
    RecordListModel<ControllerRow>* departureControllers() { return &m_departureRows; }
    RecordListModel<ControllerRow>* enrouteControllers() { return &m_enrouteRows; }
    RecordListModel<ControllerRow>* arrivalControllers() { return &m_arrivalRows; }

    // 0: AIRPORT, 1: ROUTE.
    Q_INVOKABLE void selectTab(int index);
    // SEARCH and Enter: the airport in the field. Searching the airport on
    // show again refreshes it in place.
    Q_INVOKABLE void searchAirport();
    // A flight pick: its code into the field, then searched.
    Q_INVOKABLE void pickAirport(const QString& code);
    RecordListModel<FlightPickRow>* flightPicks() { return &m_flightPicks; }
    // GO and Enter in either route field.
    Q_INVOKABLE void searchRoute();
    // The failed search again.
    Q_INVOKABLE void retryAirport();
    Q_INVOKABLE void retryRoute();

    // The palette role of a facility's badge.
    static QString facilityRoleOf(int facility);
    // "FL350  450kt": the level in hundreds of feet (remainder dropped), then
    // the ground speed as sent.
    static QString levelAndSpeedOf(double altitudeFeet, double groundSpeedKnots);

Q_SIGNALS:
    void tabChanged();
    void statsChanged();
    // What the pilot typed into the airport field.
    void airportCodeChanged();
    // An airport search started or ended, or the code was refused.
    void airportStateChanged();
    // What is shown of the airport searched last.
    void airportResultsChanged();
    void routeCodesChanged();
    void routeStateChanged();
    void routeResultsChanged();
    // The shown data grew older (every half minute while shown).
    void ageChanged();

protected:
    void onShown() override;
    void onHidden() override;

private:
    QCoro::Task<> loadStats();
    QCoro::Task<> loadAirport(QString code);
    QCoro::Task<> loadRoute(QString departure, QString arrival);
    void syncAirportRows();
    QString ageTextOf(const QDateTime& fetchedAt) const;
    QString ageRoleOf(const QDateTime& fetchedAt) const;
    void syncRouteRows();

    VatsimService& m_vatsim;
    const Clock& m_clock;
    AirportLookup& m_airports;
    FlightProvider& m_flight;
    RecordListModel<FlightPickRow> m_flightPicks;
    QTimer m_ageTick;
    int m_selectedTab = 0;
    std::optional<NetworkStats> m_stats;

    QString m_airportCode;
    // The airport whose results are shown, if any, and the one searched last.
    QString m_shownAirport;
    QString m_airportRequested;
    bool m_airportLoading = false;
    int m_airportSearches = 0;
    std::optional<QString> m_airportError;
    QList<VatsimController> m_controllers;
    std::optional<AirportTraffic> m_traffic;
    std::optional<QString> m_metar;
    std::optional<VatsimAtis> m_atis;
    QDateTime m_airportFeedAt; // of the network answer shown; invalid when none
    QStringList m_airportFailures;
    bool m_airportNetworkFailed = false;

    QString m_departureCode;
    QString m_arrivalCode;
    bool m_routeLoading = false;
    int m_routeSearches = 0;
    std::optional<QString> m_routeError;
    std::optional<RouteControllers> m_route;
    QDateTime m_routeFeedAt;
    std::optional<QString> m_routeFailure;
    // The airports of the route on show.
    QString m_routeShownDeparture;
    QString m_routeShownArrival;

    RecordListModel<ControllerRow> m_controllerRows;
    RecordListModel<PilotRow> m_pilotRows;
    RecordListModel<ControllerRow> m_departureRows;
    RecordListModel<ControllerRow> m_enrouteRows;
    RecordListModel<ControllerRow> m_arrivalRows;
};
