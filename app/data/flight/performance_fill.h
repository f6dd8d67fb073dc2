#pragma once

#include "data/airports/airport_records.h"
#include "data/flight/current_flight.h"
#include "data/models/performance_data.h"
#include "data/services/performance_form.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// The performance screen's fields that a fill can set. The HEAD/TAIL toggle
// belongs to the wind field.
enum class PerformanceField { weight, elevation, temperature, qnh, wind, runwayLength };

// One value filled in for the pilot, in the field's own unit (kg, ft, °C,
// hPa, kt, m) as the field shows it, and where it came from: "PLAN",
// "RWY 25C", "AIRPORT EDDF", "METAR EDDF 1350Z".
struct FilledValue {
    QString text;
    QString source;
    bool estimate = false; // the landing distance available, less a displaced threshold
    bool operator==(const FilledValue&) const = default;
};

// What the flight, the picked runway end and the airport's METAR give.
struct PerformanceFill {
    QHash<PerformanceField, FilledValue> values;
    std::optional<bool> headwind; // with a wind value: HEAD (true) or TAIL
    QString windNote;             // "CALM", "VARIABLE WIND"
    QString gustText;             // "GUST 22 KT HEAD" beside the steady component
    QString aircraftProfileId;    // the profile matching the plan's aircraft type; empty when none
};

struct PerformanceFillInput {
    PerformanceMode mode = PerformanceMode::takeoff;
    std::optional<CurrentFlight> flight;
    std::optional<Airport> airport; // with its runways
    QString runwayEnd;              // ident of the picked end; empty: none picked
    QString metar;                  // the airport's raw METAR; empty when none
};

// Builds the fill. Weight from the plan (the mode's planned weight, pounds
// converted to kilograms); runway length and elevation from the picked end
// (the airport's elevation when the end has none); QNH (inches of mercury
// converted to hectopascals; a QFE is not used), temperature and the wind
// component along the picked end from the METAR. A value without a source
// is left out: a wind reported as "/////KT" fills no wind.
PerformanceFill fillPerformance(const PerformanceFillInput& input);

// The profile for an ICAO type designator when one of the built-in profiles
// is that type: "A320", "A339", "B738"; empty otherwise.
QString profileIdForAircraftType(const QString& icaoType);

// The fields as the screen holds them, with the sources shown under filled
// ones and the fields the pilot has edited since.
struct PerformanceFillState {
    PerformanceForm::FieldTexts texts;
    bool headwind = true;
    QHash<PerformanceField, FilledValue> sources;
    QSet<PerformanceField> edited;
};

enum class FillKind {
    automatic,   // a new pick or new data: the pilot's own edits stay
    explicitFill // the pilot pressed FILL: everything the fill has is applied again
};

// Applies a fill to the fields. An automatic fill never overwrites a field
// the pilot has edited; an explicit one does and forgets those edits.
PerformanceFillState applyFill(PerformanceFillState state, const PerformanceFill& fill, FillKind kind);

// The pilot typed into a field (or, for the wind, pressed HEAD or TAIL): the
// field is the pilot's from now on, and its source is no longer shown.
PerformanceFillState editField(PerformanceFillState state, PerformanceField field, const QString& text);
PerformanceFillState setHeadwind(PerformanceFillState state, bool headwind);

QString& fieldText(PerformanceForm::FieldTexts& texts, PerformanceField field);
