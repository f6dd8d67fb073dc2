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
    // "CAVOK", a group in metres (9999, 0800, 9999NDV, 4000M, M0400, 9000N,
    // 9999 CAVOK), "////", "////NDV", kilometres (5KM) or statute miles
    // (10SM, P6SM, 1/2SM, M1/4SM, 1 1/2SM).
    std::optional<QString> visibility;
    QStringList rvr;
    QStringList weather;
    QStringList clouds;
    std::optional<QString> tempDew;
    // Q1013, Q1010.3, Q1 007, A2992, QFE907.1, as written.
    std::optional<QString> altimeter;
    // The station sent "NIL" after its station and time: there is no
    // weather to decode.
    bool nil = false;

    QString windDirection() const;
    QString windSpeed() const;
    QString windUnit() const;
    QString temperature() const;
    QString dewpoint() const;
    // The pressure figure: 1013, 1010.3, 29.92 (A2992), 907.1 (QFE907.1).
    QString qnhValue() const;
    // "hPa", "inHg", or "" without an altimeter group.
    QString qnhUnit() const;
    // What the pressure is: "QFE" (at the aerodrome's height) when the
    // station says so, else "QNH".
    QString altimeterLabel() const;
    // "VFR", "MVFR", "IFR", "LIFR", or "--" when neither a visibility nor a
    // ceiling could be read.
    QString flightCategory() const;

    // Visibility in metres, when the group states one.
    std::optional<int> visibilityMetres() const;
    // Lowest BKN, OVC or VV layer in feet.
    std::optional<int> ceilingFeet() const;
};

// True when the text is a METAR: once the report-type, correction and AUTO
// words are passed, its first group is a station identifier. An error page or
// a sign-in page that a proxy sends in place of the report is not.
bool isMetarReport(const QString& raw);

// Decodes one report in a single left-to-right pass; never fails. A text that
// is no METAR (see isMetarReport) decodes to nothing.
MetarData decodeMetar(const QString& raw);
