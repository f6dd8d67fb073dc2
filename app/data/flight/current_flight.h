#pragma once

#include "core/json.h"

#include <QString>
#include <optional>

enum class WeightUnit { kilograms, pounds };

// The flight the pilot is preparing: where from, where to, where else, and
// what the plan says of runways, weights, aircraft and callsign. Set from a
// loaded SimBrief plan or typed by the pilot; every field but departure and
// destination may be empty.
struct CurrentFlight {
    enum class Origin { plan, typed };

    QString departure;       // ICAO
    QString destination;     // ICAO
    QString alternate;       // ICAO; empty without one
    QString departureRunway; // planned, "25C"; empty when not planned
    QString arrivalRunway;
    std::optional<double> takeoffWeight; // in weightUnit
    std::optional<double> landingWeight;
    WeightUnit weightUnit = WeightUnit::kilograms;
    QString aircraftType; // ICAO type designator, "A20N"
    QString callsign;     // "DLH400"; empty when not known
    Origin origin = Origin::typed;

    bool operator==(const CurrentFlight&) const = default;

    // Both ends known: a flight worth showing.
    bool isSet() const { return !departure.isEmpty() && !destination.isEmpty(); }

    static double kilogramsPerPound();
    std::optional<double> takeoffWeightKg() const { return inKilograms(takeoffWeight); }
    std::optional<double> landingWeightKg() const { return inKilograms(landingWeight); }

    // What the pilot typed: codes trimmed and in capitals, nothing else set.
    static CurrentFlight typed(const QString& departure, const QString& destination);

    // The flight of a SimBrief plan (the fetcher's answer): "origin" and
    // "destination" → "icao_code" and "plan_rwy", "alternate" → "icao_code",
    // "weights" → "est_tow" and "est_ldw" (numbers, or texts holding one),
    // "params" → "units" ("kgs" or missing is kilograms, anything else
    // pounds, as the plan summary reads it), "aircraft" → "icaocode",
    // "atc" → "callsign", else the airline code and flight number. Missing or
    // unusable values are left empty; nothing raises.
    static CurrentFlight fromSimbriefPlan(const Json& answer);

    // The stored form, and back; a stored text that is not a flight gives none.
    QString toStoredText() const;
    static std::optional<CurrentFlight> fromStoredText(const QString& text);

private:
    std::optional<double> inKilograms(std::optional<double> weight) const;
};
