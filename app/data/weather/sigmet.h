#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <optional>

enum class SigmetSeverity { sigmet, airmet };

enum class SigmetHazard { turb, ice, conv, ifr, mtn, ash, other };

// The short word the hazard badge shows.
QString hazardLabel(SigmetHazard hazard);

// Classifies the hazard text of an advisory (in any case).
SigmetHazard classifyHazard(const QString& text);

struct SigmetAirmetEntry {
    SigmetSeverity severity = SigmetSeverity::airmet;
    SigmetHazard hazard = SigmetHazard::other;
    QString validTimeFrom; // ISO 8601 UTC
    QString validTimeTo;
    QString rawText;
    std::optional<int> altLow; // feet
    std::optional<int> altHigh;

    // "SFC - 18000ft", "10000ft - 24000ft", or "" when no altitude is known.
    QString altitudeRange() const;

    // Reads one advisory of the weather data API in either of its forms
    // (times as texts or epoch seconds, the older or the newer key names).
    // Raises AppError on wrong types.
    static SigmetAirmetEntry fromJson(const Json& entry);
    // Reads the whole answer: a JSON array of advisories.
    static QList<SigmetAirmetEntry> listFromAnswer(const Json& answer);
};
