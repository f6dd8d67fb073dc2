#pragma once

#include <QString>
#include <optional>

struct MetarData;

enum class CrosswindSide { none, left, right };

// A reported wind split along and across one runway. Both the METAR wind and
// the runway headings of the airport file are true, so no variation enters.
struct RunwayWind {
    double headwind = 0;  // kt along the runway; negative is a tailwind
    double crosswind = 0; // kt across it, never negative
    CrosswindSide side = CrosswindSide::none;
    // The same for the gust, when one is reported.
    std::optional<double> gustHeadwind;
    std::optional<double> gustCrosswind;
    // Why the components are 0 without a figure behind them: "CALM",
    // "VARIABLE WIND"; empty otherwise.
    QString note;
};

// The wind group of a METAR ("24015G25KT", "VRB03KT", "18008MPS") along a
// runway of the given true heading, in knots. Calm and variable winds give 0
// with a note; a group without figures ("/////KT") or no group gives none.
std::optional<RunwayWind> runwayWind(const QString& windGroup, double runwayHeadingTrue);
std::optional<RunwayWind> runwayWind(const MetarData& metar, double runwayHeadingTrue);
