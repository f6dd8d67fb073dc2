/*
 * Turns the flight-plan fetcher's JSON answer into a SimbriefOFP of display texts. A local Section
 * wraps one top-level object of the answer and reads its keys as text. Anything absent, null or of
 * the wrong type counts as missing, and rejected values are recorded by path and JSON type when a
 * list is given. fromJson builds one Section per part of the plan and copies the values across,
 * using flightLevelOf and timeEnroute to format the altitude and the flight time.
 */
#include "data/simbrief/simbrief_ofp.h"

#include "core/json_text.h"

#include <cmath>

namespace {

// One section of the answer and the values taken from it.
class Section {
public:
    // When the answer is not an object, or the section is absent or null, m_values stays null and
    // every text call returns its fallback. Only a present section that is not an object is noted,
    // under the bare section name.
    Section(const Json& answer, const char* name, QStringList* ignored) : m_name(name), m_ignored(ignored) {
        if (!answer.is_object())
            return;
        const auto found = answer.find(name);
        if (found == answer.end() || found->is_null())
            return;
        if (found->is_object())
            m_values = &*found;
        else
            note(QString::fromLatin1(name), *found);
    }

    // The value as text: text as it stands, a number in decimal. Anything
    // else counts as missing.
    QString text(const char* key, const QString& missing = {}) const {
        if (!m_values)
            return missing;
        const auto found = m_values->find(key);
        if (found == m_values->end() || found->is_null())
            return missing;
        if (found->is_string() || found->is_number())
            return json::valueText(*found);
        // Recorded as section.key followed by the JSON type in parentheses, then treated as
        // missing.
        note(QString::fromLatin1(m_name) + '.' + QString::fromLatin1(key), *found);
        return missing;
    }

private:
    void note(const QString& where, const Json& value) const {
        // Without a list the rejected value is silently dropped.
        if (m_ignored)
            m_ignored->append(where + " (" + json::typeName(value) + ')');
    }

    const char* m_name;
    QStringList* m_ignored;
    const Json* m_values = nullptr;
};

} // namespace

QString SimbriefOFP::callsign() const {
    const QString joined = icaoAirline + flightNumber;
    // Only the blank test trims, so a joined text that is not blank is returned untrimmed.
    return joined.trimmed().isEmpty() ? QStringLiteral("N/A") : joined;
}

QString SimbriefOFP::flightLevelOf(const QString& initialAltitude) {
    // Levels have three digits: up to FL999.
    constexpr double highestFeet = 99999;
    bool number = false;
    const double feet = initialAltitude.toDouble(&number);
    // Text that is not a number, not finite, below 1000 or above 99999 is passed through behind
    // "FL" unchanged: "350" gives FL350.
    if (!number || !std::isfinite(feet) || feet < 1000 || feet > highestFeet)
        return "FL" + initialAltitude;
    // Truncated to hundreds of feet and zero-padded to three digits: 35000 gives 350, so FL350,
    // and 5050 gives 50, so FL050.
    return QStringLiteral("FL%1").arg(int(feet / 100), 3, 10, QLatin1Char('0'));
}

QString SimbriefOFP::timeEnroute(const QString& seconds) {
    bool whole = false;
    // Base-10 whole numbers only, so "25380.0" fails and gives empty text, as do zero and
    // negatives.
    const qint64 total = seconds.toLongLong(&whole, 10);
    if (!whole || total < 1)
        return {};
    // 25380 s gives 25380 / 3600 = 7 hours, and 25380 % 3600 = 180 s gives 3 minutes, so 7H03M.
    // Leftover seconds are dropped, and hours go past 24 uncapped.
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    return QStringLiteral("%1H%2M").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

SimbriefOFP SimbriefOFP::fromJson(const Json& answer, QStringList* ignored) {
    const Section origin(answer, "origin", ignored);
    const Section destination(answer, "destination", ignored);
    const Section general(answer, "general", ignored);
    const Section fuel(answer, "fuel", ignored);
    const Section weights(answer, "weights", ignored);
    const Section times(answer, "times", ignored);
    const Section params(answer, "params", ignored);
    const Section aircraft(answer, "aircraft", ignored);

    SimbriefOFP ofp;
    ofp.originIcao = origin.text("icao_code");
    ofp.originName = origin.text("name");
    ofp.destinationIcao = destination.text("icao_code");
    ofp.destinationName = destination.text("name");
    ofp.route = general.text("route");
    ofp.aircraftIcao = aircraft.text("icaocode");
    ofp.flightLevel = flightLevelOf(general.text("initial_altitude"));
    ofp.distance = general.text("route_distance") + " NM";
    ofp.ete = timeEnroute(times.text("est_time_enroute"));
    ofp.blockFuel = fuel.text("plan_ramp");
    ofp.tripFuel = fuel.text("enroute_burn");
    ofp.reserveFuel = fuel.text("reserve");
    ofp.taxiFuel = fuel.text("taxi");
    ofp.zeroFuelWeight = weights.text("est_zfw");
    ofp.takeoffWeight = weights.text("est_tow");
    ofp.landingWeight = weights.text("est_ldw");
    ofp.payload = weights.text("payload");
    ofp.costIndex = general.text("costindex");
    ofp.icaoAirline = general.text("icao_airline");
    ofp.flightNumber = general.text("flight_number");
    // The figures stay in the unit the plan was made in; only the label follows it.
    ofp.fuelUnits = params.text("units", QStringLiteral("kgs")) == QLatin1String("kgs")
                        ? QStringLiteral("KG")
                        : QStringLiteral("LBS");
    ofp.weightUnits = ofp.fuelUnits;
    return ofp;
}
