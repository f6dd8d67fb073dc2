#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Recognisers of the single groups of a METAR, shared by the decoder and by
// the check that tells a report from anything else a service may send.
namespace metargroups {

// Groups of one report: line breaks count as a single separator and the
// closing "=" is dropped; other runs of spaces still give empty groups.
QStringList groupsOf(const QString& raw);

// Where the station group stands once the words that may come before it
// (report type, correction, AUTO) are passed; none when no station is there.
std::optional<qsizetype> stationIndex(const QStringList& groups);

bool isDigits(QStringView text);
// A letter then three letters or digits: EDDF, K9L2, KN03.
bool isStation(const QString& group);
// COR, or CCA, CCB, ... for the first, second, ... correction.
bool isCorrection(const QString& group);
// Words between the time and the wind: AUTO, a correction, RTD (a report
// sent late), AMD (an amended report).
bool isReportMarker(const QString& group);

// The figures of a wind group: direction (three digits or VRB), speed and
// gust, each two or three digits.
struct WindFigures {
    QString direction;
    QString speed;
    QString gust; // empty without a gust
};
// Of 24015G25KT, 18008MPS, 24010KTS, 09004, 26026G40; none when the group
// holds no such figures (/////KT).
std::optional<WindFigures> windFigures(const QString& group);
// A group ending in KT, KTS or MPS, or wind figures without a unit.
bool isWind(const QString& group);
// Three digits, "V", three digits.
bool isWindVariation(const QString& group);

// Metres as a visibility group states them: 0800, 9999NDV, 4000M, M0400
// (less than 400 m), 9000N (the lowest visibility lies north).
std::optional<int> metreVisibility(const QString& group);
// A directional minimum visibility such as 1500SW.
bool isDirectionalVisibility(const QString& group);
bool isKilometreVisibility(const QString& group);
// Statute miles as the number part reads it: 10, 1/2; P and M mark "more
// than" and "less than".
std::optional<double> statuteMiles(QStringView number);
bool isStatuteMileVisibility(const QString& group);
// The whole-mile part of "1 1/2SM".
bool isWholeMiles(const QString& group);
bool isFractionMiles(const QString& group);

bool isWeather(const QString& group);
bool isCloud(const QString& group);
// A group an automatic station sends for what it could not observe: slashes
// alone (//, ///, ////, /////) or ////NDV.
bool isNotObserved(const QString& group);
// 15/10, M02/M09, 12/, 17///, M/M, and "M" alone for both values missing.
bool isTemperature(const QString& group);
// Q1013, Q1010.3, Q////, A2992, QFE907.1; "Q1" when the figures go on in
// the next group (Q1 007).
bool isAltimeter(const QString& group);
// The rest of a pressure split by a blank: "Q1" and "007" make 1007.
bool isAltimeterRest(const QString& group, const QString& rest);

} // namespace metargroups
