#pragma once

#include "data/airports/airport_records.h"
#include "data/flight/performance_fill.h"
#include "lists/record_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AirportLookup;
class ScreenController;
class VatsimService;

// A runway end the pilot can pick: "25C", "3,343 M · HEAD 8 KT".
struct RunwayPickRow {
    Q_GADGET
    Q_CLASSINFO("key", "ident")
    Q_PROPERTY(QString ident MEMBER ident)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString ident;
    QString detail;
    bool selected = false;
    bool operator==(const RunwayPickRow&) const = default;
};

// The airport and runway the performance figures are for: any ICAO code, its
// runway ends from the airport file (the suggested one first) and its
// current METAR. What it holds is what a fill reads.
class RunwayPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the performance screen")
    Q_PROPERTY(QString airportCode READ airportCode WRITE setAirportCode NOTIFY codeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // "AIRPORT DATA NOT AVAILABLE", "EDDF NOT FOUND", "NO RUNWAYS", "METAR: NO CONNECTION"; empty when all is
    // well.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // "FRANKFURT AM MAIN  ·  METAR 1350Z"
    Q_PROPERTY(QString airportText READ airportText NOTIFY changed)
    Q_PROPERTY(RowListModel* runways READ runways CONSTANT)

public:
    RunwayPicker(ScreenController& screen, AirportLookup& airports, VatsimService& vatsim,
                 QObject* parent = nullptr);

    QString airportCode() const { return m_code; }
    void setAirportCode(const QString& code);
    bool loading() const { return m_loading; }
    QString statusText() const { return m_status; }
    QString airportText() const;
    RecordListModel<RunwayPickRow>* runways() { return &m_rows; }

    // Looks the typed airport up and fetches its METAR; `mode` orders the runways.
    void load(PerformanceMode mode, const QString& preferredRunway);
    Q_INVOKABLE void pick(const QString& ident);
    // Orders the runway ends again for another mode, keeping the pick.
    void reorder(PerformanceMode mode);

    // What a fill reads: the airport, the picked end, the METAR.
    const std::optional<Airport>& airport() const { return m_airport; }
    QString pickedRunway() const { return m_picked; }
    QString metar() const { return m_metar; }

Q_SIGNALS:
    void codeChanged();
    void changed();
    // A runway was picked (by the pilot, or the suggested one on loading).
    void runwayPicked();

private:
    QCoro::Task<> lookUp(QString code, PerformanceMode mode, QString preferredRunway);
    void showRows();

    ScreenController& m_screen;
    AirportLookup& m_airports;
    VatsimService& m_vatsim;
    QString m_code;
    bool m_loading = false;
    int m_lookups = 0;
    QString m_status;
    std::optional<Airport> m_airport;
    QString m_metar;
    QString m_metarTime;
    QString m_picked;
    PerformanceMode m_mode = PerformanceMode::takeoff;
    RecordListModel<RunwayPickRow> m_rows;
};
