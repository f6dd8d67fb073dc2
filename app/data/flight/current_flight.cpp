/*
 * Builds the current flight from typed codes, from a SimBrief plan answer, and from its own stored
 * JSON text, and writes that text back. The lookup helpers answer null, empty or none for missing
 * sections, missing keys and wrong JSON types, so reading a plan never raises. toStoredText and
 * fromStoredText use the same keys; a weight is written only when present and read back only as a
 * JSON number, and a stored text without both departure and destination gives no flight.
 */
#include "data/flight/current_flight.h"

#include "core/json_text.h"

#include <cmath>

namespace {

// The pointer points into answer and is valid only while answer lives; a non-object answer or a
// missing or non-object section gives null.
const Json* section(const Json& answer, const char* name) {
    if (!answer.is_object())
        return nullptr;
    const auto found = answer.find(name);
    return found != answer.end() && found->is_object() ? &*found : nullptr;
}

// Strings and numbers both yield their text by json::valueText, trimmed; null, booleans, arrays,
// objects and a null section give an empty string.
QString textOf(const Json* object, const char* key) {
    if (!object)
        return {};
    const auto found = object->find(key);
    if (found == object->end() || !(found->is_string() || found->is_number()))
        return {};
    return json::valueText(*found).trimmed();
}

QString codeOf(const Json* object, const char* key) {
    return textOf(object, key).toUpper();
}

// Only positive finite values count: 64500 or "64500" gives 64500, while "0", "-5", "abc" or a
// missing key give none.
std::optional<double> numberOf(const Json* object, const char* key) {
    bool ok = false;
    const double value = textOf(object, key).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

QString unitName(WeightUnit unit) {
    return unit == WeightUnit::pounds ? QStringLiteral("lb") : QStringLiteral("kg");
}

// An absent weight writes no key at all, which storedWeight later reads back as none.
void putWeight(Json& stored, const char* key, std::optional<double> weight) {
    if (weight)
        stored[key] = *weight;
}

// A weight stored as a string is not accepted, only a JSON number.
std::optional<double> storedWeight(const Json& stored, const char* key) {
    const auto found = stored.find(key);
    if (found == stored.end() || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

QString storedText(const Json& stored, const char* key) {
    const auto found = stored.find(key);
    return found != stored.end() && found->is_string() ? json::toQString(found->get<std::string>())
                                                       : QString();
}

} // namespace

// The exact international pound, so 150000 lb converts to 68038.86 kg.
double CurrentFlight::kilogramsPerPound() {
    return 0.45359237;
}

std::optional<double> CurrentFlight::inKilograms(std::optional<double> weight) const {
    if (!weight)
        return std::nullopt;
    return weightUnit == WeightUnit::pounds ? *weight * kilogramsPerPound() : *weight;
}

CurrentFlight CurrentFlight::typed(const QString& departure, const QString& destination) {
    CurrentFlight flight;
    flight.departure = departure.trimmed().toUpper();
    flight.destination = destination.trimmed().toUpper();
    flight.origin = Origin::typed;
    return flight;
}

CurrentFlight CurrentFlight::fromSimbriefPlan(const Json& answer) {
    const Json* origin = section(answer, "origin");
    const Json* destination = section(answer, "destination");
    const Json* alternate = section(answer, "alternate");
    const Json* weights = section(answer, "weights");
    const Json* params = section(answer, "params");
    const Json* aircraft = section(answer, "aircraft");
    const Json* atc = section(answer, "atc");
    const Json* general = section(answer, "general");

    CurrentFlight flight;
    flight.origin = Origin::plan;
    flight.departure = codeOf(origin, "icao_code");
    flight.destination = codeOf(destination, "icao_code");
    flight.alternate = codeOf(alternate, "icao_code");
    flight.departureRunway = codeOf(origin, "plan_rwy");
    flight.arrivalRunway = codeOf(destination, "plan_rwy");
    flight.takeoffWeight = numberOf(weights, "est_tow");
    flight.landingWeight = numberOf(weights, "est_ldw");
    // The plan summary's rule: "kgs" or nothing is kilograms, anything else pounds.
    const bool unitGiven = params && params->contains("units") && !(*params)["units"].is_null();
    flight.weightUnit = !unitGiven || textOf(params, "units") == QLatin1String("kgs") ? WeightUnit::kilograms
                                                                                      : WeightUnit::pounds;
    flight.aircraftType = codeOf(aircraft, "icaocode");
    flight.callsign = codeOf(atc, "callsign");
    if (flight.callsign.isEmpty())
        flight.callsign = (textOf(general, "icao_airline") + textOf(general, "flight_number")).toUpper();
    return flight;
}

QString CurrentFlight::toStoredText() const {
    Json stored = Json::object();
    stored["origin"] = origin == Origin::plan ? "plan" : "typed";
    stored["departure"] = departure.toStdString();
    stored["destination"] = destination.toStdString();
    stored["alternate"] = alternate.toStdString();
    stored["departure_runway"] = departureRunway.toStdString();
    stored["arrival_runway"] = arrivalRunway.toStdString();
    putWeight(stored, "takeoff_weight", takeoffWeight);
    putWeight(stored, "landing_weight", landingWeight);
    stored["weight_unit"] = unitName(weightUnit).toStdString();
    stored["aircraft_type"] = aircraftType.toStdString();
    stored["callsign"] = callsign.toStdString();
    return json::dump(stored);
}

std::optional<CurrentFlight> CurrentFlight::fromStoredText(const QString& text) {
    Json stored;
    // Text that fails to parse raises inside json::parse; it is caught here and answered with no
    // flight.
    try {
        stored = json::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!stored.is_object())
        return std::nullopt;
    CurrentFlight flight;
    // Any origin other than "plan", including a missing one, reads as typed; likewise any unit
    // other than "lb" reads as kilograms.
    flight.origin = storedText(stored, "origin") == QLatin1String("plan") ? Origin::plan : Origin::typed;
    flight.departure = storedText(stored, "departure");
    flight.destination = storedText(stored, "destination");
    flight.alternate = storedText(stored, "alternate");
    flight.departureRunway = storedText(stored, "departure_runway");
    flight.arrivalRunway = storedText(stored, "arrival_runway");
    flight.takeoffWeight = storedWeight(stored, "takeoff_weight");
    flight.landingWeight = storedWeight(stored, "landing_weight");
    flight.weightUnit =
        storedText(stored, "weight_unit") == QLatin1String("lb") ? WeightUnit::pounds : WeightUnit::kilograms;
    flight.aircraftType = storedText(stored, "aircraft_type");
    flight.callsign = storedText(stored, "callsign");
    // Other fields may be empty, but without both ends the stored text is not treated as a flight.
    if (!flight.isSet())
        return std::nullopt;
    return flight;
}
