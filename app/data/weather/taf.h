#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One period of a TAF: the base period (no change type) or a change group.
struct TafForecast {
    QString changeType;
    QString timeFrom; // ISO 8601 UTC
    QString timeTo;
    std::optional<QString> wind; // 240/15G25KT
    std::optional<QString> visibility;
    std::optional<QString> weather;
    QStringList clouds; // BKN025, OVC, ...
    std::optional<int> probability;
};

struct TafData {
    QString rawTaf;
    QList<TafForecast> forecasts;

    // Reads one TAF object of the weather data API in either of its forms
    // (times as texts or as epoch seconds). Raises AppError on wrong types.
    static TafData fromJson(const Json& taf);
    // Reads an answer of the TAF request: the first TAF of a non-empty array.
    static TafData fromAnswer(const Json& answer);
};
