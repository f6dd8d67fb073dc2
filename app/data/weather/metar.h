#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One METAR report split into its groups, each kept exactly as written; the
// getters interpret them for display.
struct MetarData {
    std::optional<QString> station;
    std::optional<QString> time;
    std::optional<QString> wind;
    std::optional<QString> windVariation;
    // "CAVOK", a four-digit group (9999, 0800, 9999NDV), "////", kilometres
    // (5KM) or statute miles (10SM, P6SM, 1/2SM, M1/4SM, 1 1/2SM).
    std::optional<QString> visibility;
    QStringList rvr;
    QStringList weather;
    QStringList clouds;
    std::optional<QString> tempDew;
    std::optional<QString> altimeter;
    // The station sent "NIL": there is no report to decode.
    bool nil = false;

    QString windDirection() const;
    QString windSpeed() const;
    QString windUnit() const;
    QString temperature() const;
    QString dewpoint() const;
    QString qnhValue() const;
    QString qnhUnit() const;
    // "VFR", "MVFR", "IFR", "LIFR", or "--" when neither a visibility nor a
    // ceiling could be read.
    QString flightCategory() const;

    // Visibility in metres, when the group states one.
    std::optional<int> visibilityMetres() const;
    // Lowest BKN, OVC or VV layer in feet.
    std::optional<int> ceilingFeet() const;
};

// Decodes one report in a single left-to-right pass; never fails.
MetarData decodeMetar(const QString& raw);
