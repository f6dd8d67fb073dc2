#pragma once

#include "data/network/vatsim_records.h"
#include "data/weather/metar.h"
#include "data/weather/sigmet.h"
#include "data/weather/taf.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/flight/flight_picks.h"
#include "screens/weather/weather_rows.h"
#include "widgets/label_value_row.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The weather of one airport: the METAR raw and decoded with its flight
// category, the ATIS online on the network, the TAF and its periods, and every
// current SIGMET and AIRMET. Nothing is kept once the screen closes.
class Clock;
class FlightProvider;
class VatsimService;

class WeatherScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(QString icao READ icao WRITE setIcao NOTIFY icaoChanged)
    Q_PROPERTY(QStringList quickPicks READ quickPicks CONSTANT)
    // DEP, DEST and ALTN of the current flight, before the fixed picks.
    Q_PROPERTY(RowListModel* flightPicks READ flightPicks CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY fetchStateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY fetchStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY fetchStateChanged)
    // The latest fetch failed: what failed, in a pilot's words, with RETRY.
    // Whatever was shown before stays.
    Q_PROPERTY(bool hasFailure READ hasFailure NOTIFY fetchStateChanged)
    Q_PROPERTY(QString failureTitle READ failureTitle NOTIFY fetchStateChanged)
    Q_PROPERTY(QString failureReason READ failureReason NOTIFY fetchStateChanged)
    // A decoded METAR is shown (the result list replaces the prompt).
    Q_PROPERTY(bool hasMetar READ hasMetar NOTIFY resultsChanged)
    Q_PROPERTY(QString rawMetar READ rawMetar NOTIFY resultsChanged)
    // "METAR FETCHED 14:32Z", amber once the report is more than an hour old.
    Q_PROPERTY(QString ageText READ ageText NOTIFY resultsChanged)
    Q_PROPERTY(QString ageRole READ ageRole NOTIFY resultsChanged)
    // "EDDF  —  MVFR", in the colour of the category.
    Q_PROPERTY(QString categoryText READ categoryText NOTIFY resultsChanged)
    Q_PROPERTY(QString categoryRole READ categoryRole NOTIFY resultsChanged)
    Q_PROPERTY(RowListModel* decodedRows READ decodedRows CONSTANT)
    Q_PROPERTY(bool hasAtis READ hasAtis NOTIFY resultsChanged)
    Q_PROPERTY(QString atisCallsign READ atisCallsign NOTIFY resultsChanged)
    Q_PROPERTY(QString atisFrequency READ atisFrequency NOTIFY resultsChanged)
    Q_PROPERTY(QString atisController READ atisController NOTIFY resultsChanged)
    Q_PROPERTY(QString atisText READ atisText NOTIFY resultsChanged)
    Q_PROPERTY(bool hasTaf READ hasTaf NOTIFY resultsChanged)
    Q_PROPERTY(QString rawTaf READ rawTaf NOTIFY resultsChanged)
    Q_PROPERTY(RowListModel* tafPeriods READ tafPeriods CONSTANT)
    Q_PROPERTY(RowListModel* advisories READ advisories CONSTANT)

public:
    explicit WeatherScreen(AppState& state, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/weather/WeatherPage.qml"); }

    QString icao() const { return m_icao; }
    void setIcao(const QString& text);
    QStringList quickPicks() const;
    RecordListModel<FlightPickRow>* flightPicks() { return &m_flightPicks; }
    bool isLoading() const { return m_loading; }
    bool hasError() const { return m_error.has_value(); }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasFailure() const { return !m_failures.isEmpty(); }
    QString failureTitle() const { return m_failureTitle; }
    QString failureReason() const { return m_failures.join(QLatin1Char('\n')); }
    bool hasMetar() const { return m_metar.has_value(); }
    QString rawMetar() const { return m_rawMetar.value_or(QString()); }
    QString ageText() const;
    QString ageRole() const;
    // A METAR older than this by its own time is shown as old.
    static constexpr qint64 oldReportSecs = 60 * 60;
    QString categoryText() const;
    QString categoryRole() const;
    RecordListModel<LabelValueRow>* decodedRows() { return &m_decodedRows; }
    bool hasAtis() const { return m_atis.has_value(); }
    QString atisCallsign() const { return m_atis ? m_atis->callsign : QString(); }
    QString atisFrequency() const { return m_atis ? m_atis->frequency : QString(); }
    QString atisController() const { return m_atis ? m_atis->name : QString(); }
    QString atisText() const { return m_atis ? m_atis->atisText : QString(); }
    bool hasTaf() const { return m_taf.has_value(); }
    QString rawTaf() const { return m_taf ? m_taf->rawTaf : QString(); }
    RecordListModel<TafPeriodRow>* tafPeriods() { return &m_tafPeriods; }
    RecordListModel<AdvisoryCardRow>* advisories() { return &m_advisories; }

    // FETCH and Enter: the weather of the code in the field.
    Q_INVOKABLE void fetch();
    // A quick pick: its code into the field, then fetched.
    Q_INVOKABLE void pick(const QString& code);
    // The airport of the failed fetch, again.
    Q_INVOKABLE void retry();

    // The palette role of a flight category ("VFR", "MVFR", "IFR", "LIFR").
    static QString categoryRoleOf(const QString& category);
    // The palette role of a TAF period's change type.
    static QString changeTypeRoleOf(const QString& changeType);

Q_SIGNALS:
    // What the pilot typed.
    void icaoChanged();
    // A fetch started or ended, or the code was refused.
    void fetchStateChanged();
    // What is shown of the airport's weather.
    void resultsChanged();

private:
    QCoro::Task<> load(QString code);
    void syncRows();

    VatsimService& m_vatsim;
    const Clock& m_clock;
    FlightProvider& m_flight;
    RecordListModel<FlightPickRow> m_flightPicks;
    QString m_icao;
    // The airport whose weather is shown, and the one fetched last.
    QString m_shownCode;
    QString m_requestedCode;
    QDateTime m_metarFetchedAt;
    // What failed in the latest fetch: "METAR: NO CONNECTION", ...
    QStringList m_failures;
    QString m_failureTitle;
    bool m_loading = false;
    // Fetches started; only the newest one's answers are shown.
    int m_fetches = 0;
    std::optional<QString> m_error;
    std::optional<QString> m_rawMetar;
    std::optional<MetarData> m_metar;
    std::optional<VatsimAtis> m_atis;
    std::optional<TafData> m_taf;
    QList<SigmetAirmetEntry> m_sigmets;
    RecordListModel<LabelValueRow> m_decodedRows;
    RecordListModel<TafPeriodRow> m_tafPeriods;
    RecordListModel<AdvisoryCardRow> m_advisories;
};
