#pragma once

#include "lists/record_list_model.h"
#include "navigation/screen_controller.h"
#include "screens/flight/flight_picks.h"
#include "screens/menu/menu_rows.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class AppState;

// The hub: clocks, account badge, night-mode and settings buttons, and the
// tool list. Every tool opens on top of it.
class Clock;
class FlightProvider;
class VatsimService;

class MainMenuScreen : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(QString utcTime READ utcTime NOTIFY clockChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockChanged)
    Q_PROPERTY(QString localTime READ localTime NOTIFY clockChanged)
    Q_PROPERTY(RowListModel* sections READ sections CONSTANT)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY accountChanged)
    // The signed-in user's name in capitals, "OFFLINE" without a session.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY accountChanged)
    // The flight strip: shown while a flight is set; each airport with the
    // flight category of its latest METAR.
    Q_PROPERTY(bool hasFlight READ hasFlight NOTIFY flightChanged)
    Q_PROPERTY(QString flightCallsign READ flightCallsign NOTIFY flightChanged)
    Q_PROPERTY(RowListModel* flightAirports READ flightAirports CONSTANT)

public:
    explicit MainMenuScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/menu/MainMenuPage.qml"); }

    QString utcTime() const { return m_utcTime; }
    QString dateText() const { return m_dateText; }
    QString localTime() const { return m_localTime; }
    RecordListModel<MenuSectionRow>* sections() { return &m_sections; }
    QString versionLabel() const;
    bool signedIn() const;
    QString badgeText() const;

    // Opens the tool of a menu item (its key) or the settings on top of the menu.
    Q_INVOKABLE void openTool(const QString& key);
    Q_INVOKABLE void toggleNightMode();
    // An airport of the flight strip: its weather on top of the menu.
    Q_INVOKABLE void openAirportWeather(const QString& icao);

    bool hasFlight() const;
    QString flightCallsign() const;
    RecordListModel<FlightPickRow>* flightAirports() { return &m_flightAirports; }
    // An airport's category is fetched again when the menu shows after this long.
    static constexpr qint64 categoryRefreshSecs = 10 * 60;

    static QString formatUtcTime(const QDateTime& utc);
    static QString formatDate(const QDateTime& utc);
    static QString formatLocalTime(const QDateTime& local);

Q_SIGNALS:
    void clockChanged();
    void accountChanged();
    void flightChanged();

protected:
    void onShown() override;
    void onHidden() override;

private:
    void updateClock();
    void showFlight();
    void refreshCategories();
    QCoro::Task<> loadCategory(QString icao);

    struct Category {
        QString text; // "VFR" …; empty when the METAR had none
        QDateTime fetchedAt;
    };

    const Clock& m_timeSource;
    AppState& m_state;
    RecordListModel<MenuSectionRow> m_sections;
    FlightProvider& m_flight;
    VatsimService& m_vatsim;
    RecordListModel<FlightPickRow> m_flightAirports;
    QHash<QString, Category> m_categories; // by ICAO
    QSet<QString> m_fetching;
    QTimer m_clock;
    QString m_utcTime;
    QString m_dateText;
    QString m_localTime;
};
