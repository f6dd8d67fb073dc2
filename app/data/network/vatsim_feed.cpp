/*
 * Parses the network data feed into controllers, ATIS stations and pilots, and answers airport and
 * route queries from them. fromJson reads the three arrays in turn and checks field types, raising
 * AppError with the entry kind and field name. It then builds sorted (callsign, position) indexes
 * for controllers and ATIS, and lists of pilot positions keyed by flight-plan departure and by
 * arrival. The queries search those indexes and return results in feed order or sorted by
 * facility. The indexes hold positions into the vectors, so the vectors must not be reordered
 * after fromJson.
 */
#include "data/network/vatsim_feed.h"

#include "core/app_error.h"
#include "core/json_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    // Absent and null are treated alike, so every caller sees a JSON null as a missing field.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Marked noreturn, so callers need no value or return after calling it.
[[noreturn]] void wrongType(const char* what, const char* key, const char* expected, const Json& value) {
    throw AppError(
        QStringLiteral("TypeError: %1 field \"%2\" should be %3 but is %4")
            .arg(QLatin1String(what), QLatin1String(key), QLatin1String(expected), json::typeName(value)));
}

// A missing or null field gives an empty string. Any other non-string raises, naming the entry
// kind, the key and the actual type.
QString text(const Json& entry, const char* what, const char* key) {
    const Json* value = member(entry, key);
    if (!value)
        return {};
    if (!value->is_string())
        wrongType(what, key, "a string", *value);
    return json::toQString(value->get_ref<const std::string&>());
}

// is is a Json type test such as &Json::is_number. A missing or null value passes, and only a
// present value of another type raises.
void requireType(const Json& entry, const char* what, const char* key, bool (Json::*is)() const noexcept,
                 const char* expected) {
    const Json* value = member(entry, key);
    if (value && !(value->*is)())
        wrongType(what, key, expected, *value);
}

const Json& list(const Json& feed, const char* key) {
    // A missing or null list reads as this shared empty array, so loops over it do nothing. The
    // array is static, so the returned reference outlives the call.
    static const Json none = Json::array();
    const Json* value = member(feed, key);
    if (!value)
        return none;
    if (!value->is_array())
        wrongType("the feed", key, "an array", *value);
    return *value;
}

const Json& entryObject(const Json& entry, const char* what) {
    if (!entry.is_object())
        throw AppError(QStringLiteral("TypeError: a %1 entry should be an object but is %2")
                           .arg(QLatin1String(what), json::typeName(entry)));
    return entry;
}

// Controllers and ATIS are checked for these types but keep none of the values. Pilots skip this
// check and read their coordinates leniently in positionOf.
void checkPosition(const Json& entry, const char* what) {
    requireType(entry, what, "logon_time", &Json::is_string, "a string");
    requireType(entry, what, "latitude", &Json::is_number, "a number");
    requireType(entry, what, "longitude", &Json::is_number, "a number");
}

int facilityOf(const Json& controller) {
    // A missing or null facility gives 0, which facilityLabel shows as "OBS".
    const Json* value = member(controller, "facility");
    if (!value)
        return 0;
    // A floating-point value such as 5.0 is rejected; only JSON integers pass.
    if (!value->is_number_integer())
        wrongType("controller", "facility", "an integer", *value);
    // Unsigned values are compared as quint64 so that reading them as qint64 cannot wrap. For
    // example, 3000000000 raises RangeError.
    if (value->is_number_unsigned() ? value->get<quint64>() > quint64(std::numeric_limits<int>::max())
                                    : (value->get<qint64>() > std::numeric_limits<int>::max() ||
                                       value->get<qint64>() < std::numeric_limits<int>::min()))
        throw AppError(QStringLiteral("RangeError: controller facility is out of range"));
    // The range check above guarantees the narrowing to int is exact.
    return int(value->get<qint64>());
}

// A number of the feed; 0 when absent.
double numberOf(const Json& entry, const char* what, const char* key) {
    const Json* value = member(entry, key);
    if (!value)
        return 0;
    if (!value->is_number())
        wrongType(what, key, "a number", *value);
    return value->get<double>();
}

// None when the feed gave none or one that is no place on the earth.
std::optional<GeoPosition> positionOf(const Json& pilot) {
    const Json* latitude = member(pilot, "latitude");
    const Json* longitude = member(pilot, "longitude");
    // For pilots, a non-number coordinate gives no position instead of raising, unlike controllers
    // and ATIS.
    if (!latitude || !longitude || !latitude->is_number() || !longitude->is_number())
        return std::nullopt;
    const GeoPosition position{latitude->get<double>(), longitude->get<double>()};
    // For example, latitude 91, or a coordinate that is NaN or infinite, gives no position.
    if (!std::isfinite(position.latitude) || !std::isfinite(position.longitude) ||
        std::abs(position.latitude) > 90 || std::abs(position.longitude) > 180)
        return std::nullopt;
    return position;
}

FlightRules rulesOf(const QString& letter) {
    // The match is exact, so "i", "IFR" or an empty string all read as unknown.
    if (letter == QLatin1String("I"))
        return FlightRules::instrument;
    if (letter == QLatin1String("V"))
        return FlightRules::visual;
    return FlightRules::unknown;
}

// Whole degrees 0 to 359; 0 when absent or not a number.
int headingOf(const Json& pilot) {
    const Json* value = member(pilot, "heading");
    if (!value || !value->is_number())
        return 0;
    const double degrees = value->get<double>();
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign of its first argument, and the final modulo folds it into 0 to 359. For
    // example, -90 gives 270. 359.6 rounds to 360 and wraps to 0.
    const int whole = int(std::lround(std::fmod(degrees, 360.0)));
    return (whole % 360 + 360) % 360;
}

QString prefixOf(const QString& callsign) {
    // "EGLL_TWR" gives "EGLL"; a callsign with no underscore is its own prefix, and "_X" gives an
    // empty prefix.
    const qsizetype underscore = callsign.indexOf('_');
    return underscore < 0 ? callsign : callsign.left(underscore);
}

// Highest facility first; feed order among equals.
void sortByFacility(QList<VatsimController>& controllers) {
    // Stable sorting keeps feed order among controllers with equal facility numbers.
    std::stable_sort(
        controllers.begin(), controllers.end(),
        [](const VatsimController& a, const VatsimController& b) { return a.facility > b.facility; });
}

VatsimController atisAsController(const VatsimAtis& atis) {
    // Fields go in the order callsign, frequency, name, facility. The ATIS text is dropped.
    return {atis.callsign, atis.frequency, atis.name, VatsimController::atisFacility};
}

} // namespace

QString VatsimController::facilityLabel(int facility) {
    // atisFacility must differ from 0 to 6, because duplicate case labels do not compile. Any
    // other number shows "UNK".
    switch (facility) {
    case atisFacility:
        return QStringLiteral("ATIS");
    case 0:
        return QStringLiteral("OBS");
    case 1:
        return QStringLiteral("FSS");
    case 2:
        return QStringLiteral("DEL");
    case 3:
        return QStringLiteral("GND");
    case 4:
        return QStringLiteral("TWR");
    case 5:
        return QStringLiteral("APP");
    case 6:
        return QStringLiteral("CTR");
    default:
        return QStringLiteral("UNK");
    }
}

VatsimFeed VatsimFeed::fromJson(const Json& document) {
    const Json& feed = json::requireObject(document, QStringLiteral("the network data feed"));
    VatsimFeed result;

    const Json& controllers = list(feed, "controllers");
    result.m_controllers.reserve(controllers.size());
    for (const Json& entry : controllers) {
        const Json& controller = entryObject(entry, "controller");
        checkPosition(controller, "controller");
        // Any type error in an entry raises out of fromJson, so the whole feed is rejected, not
        // just that entry.
        result.m_controllers.push_back({text(controller, "controller", "callsign"),
                                        text(controller, "controller", "frequency"),
                                        text(controller, "controller", "name"), facilityOf(controller)});
    }

    const Json& atisList = list(feed, "atis");
    result.m_atis.reserve(atisList.size());
    for (const Json& entry : atisList) {
        const Json& atis = entryObject(entry, "ATIS");
        checkPosition(atis, "ATIS");
        QStringList lines;
        if (const Json* atisLines = member(atis, "text_atis")) {
            if (!atisLines->is_array())
                wrongType("ATIS", "text_atis", "an array", *atisLines);
            // Each line goes through valueText, so lines that are not strings are converted
            // instead of rejected. The lines are then joined with single spaces.
            for (const Json& line : *atisLines)
                lines.append(json::valueText(line));
        }
        result.m_atis.push_back({text(atis, "ATIS", "callsign"), text(atis, "ATIS", "frequency"),
                                 lines.join(' '), text(atis, "ATIS", "name")});
    }

    const Json& pilots = list(feed, "pilots");
    result.m_pilots.reserve(pilots.size());
    for (const Json& entry : pilots) {
        const Json& pilot = entryObject(entry, "pilot");
        VatsimPilot read;
        read.callsign = text(pilot, "pilot", "callsign");
        read.position = positionOf(pilot);
        read.altitudeFeet = numberOf(pilot, "pilot", "altitude");
        read.groundSpeedKnots = numberOf(pilot, "pilot", "groundspeed");
        read.headingDegrees = headingOf(pilot);
        // A null flight plan counts as none: hasFlightPlan stays false and the plan fields stay
        // empty.
        if (const Json* plan = member(pilot, "flight_plan")) {
            if (!plan->is_object())
                wrongType("pilot", "flight_plan", "an object", *plan);
            read.hasFlightPlan = true;
            read.departure = text(*plan, "flight plan", "departure");
            read.arrival = text(*plan, "flight plan", "arrival");
            const QString aircraft = text(*plan, "flight plan", "aircraft_short");
            read.aircraft = member(*plan, "aircraft_short") ? aircraft : QStringLiteral("????");
            read.flightRules = rulesOf(text(*plan, "flight plan", "flight_rules"));
        }
        result.m_pilots.push_back(std::move(read));
    }

    std::vector<QString> callsigns;
    for (const VatsimController& controller : result.m_controllers)
        callsigns.push_back(controller.callsign);
    // Each entry pairs a callsign with its position in m_controllers. The vector is reused for the
    // ATIS index after clear().
    result.m_controllersByCallsign = indexOf(callsigns);
    callsigns.clear();
    for (const VatsimAtis& atis : result.m_atis)
        callsigns.push_back(atis.callsign);
    result.m_atisByCallsign = indexOf(callsigns);
    // Positions are appended in ascending order, which airportTraffic's merge relies on. A plan
    // with an empty departure or arrival is indexed under the empty string.
    for (int i = 0; i < int(result.m_pilots.size()); ++i) {
        const VatsimPilot& pilot = result.m_pilots[size_t(i)];
        if (!pilot.hasFlightPlan)
            continue;
        result.m_pilotsByDeparture[pilot.departure].push_back(i);
        result.m_pilotsByArrival[pilot.arrival].push_back(i);
    }
    return result;
}

VatsimFeed::CallsignIndex VatsimFeed::indexOf(const std::vector<QString>& callsigns) {
    CallsignIndex index;
    index.reserve(callsigns.size());
    for (int i = 0; i < int(callsigns.size()); ++i)
        index.emplace_back(callsigns[size_t(i)], i);
    // Pairs sort by callsign and then by position, so duplicate callsigns keep ascending
    // positions.
    std::sort(index.begin(), index.end());
    return index;
}

std::vector<int> VatsimFeed::withPrefix(const CallsignIndex& index, const QString& code) {
    std::vector<int> positions;
    // In the sorted index, every callsign that starts with code lies in one contiguous run,
    // beginning at the first entry not less than code. An empty code matches every entry.
    auto it = std::lower_bound(
        index.begin(), index.end(), code,
        [](const std::pair<QString, int>& entry, const QString& key) { return entry.first < key; });
    for (; it != index.end() && it->first.startsWith(code); ++it)
        positions.push_back(it->second);
    // Sorting restores feed order, which would otherwise follow callsign order.
    std::sort(positions.begin(), positions.end());
    return positions;
}

std::vector<int> VatsimFeed::ofAirport(const CallsignIndex& index, const QString& code,
                                       const QStringList& otherCodes) {
    // The main code matches as a plain prefix, so "EGL" would also find "EGLL_TWR". Other codes
    // must equal the whole part before the underscore.
    std::vector<int> positions = withPrefix(index, code);
    for (const QString& other : otherCodes) {
        if (other.isEmpty())
            continue;
        auto it = std::lower_bound(
            index.begin(), index.end(), other,
            [](const std::pair<QString, int>& entry, const QString& key) { return entry.first < key; });
        // For example, with the other code "LON", "LONDON_CTR" is found by startsWith but
        // rejected, because its prefix is "LONDON".
        for (; it != index.end() && it->first.startsWith(other); ++it)
            if (prefixOf(it->first) == other)
                positions.push_back(it->second);
    }
    std::sort(positions.begin(), positions.end());
    // Removes positions found through both the main code and another code. This needs the sort on
    // the line before.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// Unlike ofAirport, the code must equal the whole prefix. An empty prefix matches only an empty
// code, never one of the other codes.
bool VatsimFeed::matchesAirport(const QString& callsign, const QString& code, const QStringList& otherCodes) {
    const QString prefix = prefixOf(callsign);
    return prefix == code || (!prefix.isEmpty() && otherCodes.contains(prefix));
}

QList<VatsimController> VatsimFeed::airportControllers(const QString& code,
                                                       const QStringList& otherCodes) const {
    QList<VatsimController> found;
    for (int position : ofAirport(m_controllersByCallsign, code, otherCodes))
        found.append(m_controllers[size_t(position)]);
    for (int position : ofAirport(m_atisByCallsign, code, otherCodes))
        found.append(atisAsController(m_atis[size_t(position)]));
    // Controllers are appended before ATIS stations, and the stable sort keeps that order wherever
    // facilities tie.
    sortByFacility(found);
    return found;
}

std::optional<VatsimAtis> VatsimFeed::atis(const QString& code, const QStringList& otherCodes) const {
    const std::vector<int> positions = ofAirport(m_atisByCallsign, code, otherCodes);
    if (positions.empty())
        return std::nullopt;
    // The first matching ATIS in feed order; any further matches are ignored.
    return m_atis[size_t(positions.front())];
}

// Only pilots with flight plans are counted, and their departure and arrival must equal code
// exactly.
AirportTraffic VatsimFeed::airportTraffic(const QString& code) const {
    static const std::vector<int> none;
    const auto departing = m_pilotsByDeparture.constFind(code);
    const auto arriving = m_pilotsByArrival.constFind(code);
    const std::vector<int>& departures = departing == m_pilotsByDeparture.cend() ? none : *departing;
    const std::vector<int>& arrivals = arriving == m_pilotsByArrival.cend() ? none : *arriving;

    AirportTraffic traffic;
    traffic.departures = int(departures.size());
    traffic.arrivals = int(arrivals.size());
    // Both lists are in feed order; merged, a pilot's departure comes before its arrival.
    size_t d = 0, a = 0;
    while (d < departures.size() || a < arrivals.size()) {
        // Ties go to the departure. For example, departures [2, 5] and arrivals [2, 3] give 2
        // departing, 2 arriving, 3 arriving and then 5 departing. A pilot whose plan starts and
        // ends here appears twice.
        const bool takeDeparture =
            a == arrivals.size() || (d < departures.size() && departures[d] <= arrivals[a]);
        const VatsimPilot& pilot = m_pilots[size_t(takeDeparture ? departures[d++] : arrivals[a++])];
        // For a departure, the other end shown is the arrival airport; for an arrival, it is the
        // departure airport.
        traffic.flights.append({pilot.callsign, takeDeparture, pilot.aircraft,
                                takeDeparture ? pilot.arrival : pilot.departure, pilot.altitudeFeet,
                                pilot.groundSpeedKnots});
    }
    return traffic;
}

RouteControllers VatsimFeed::routeControllers(const QString& departure, const QString& arrival,
                                              const QStringList& departureCodes,
                                              const QStringList& arrivalCodes) const {
    // The region is the first two characters of the code, which is the whole code when it is
    // shorter.
    const QString departureRegion = departure.left(2);
    const QString arrivalRegion = arrival.left(2);
    RouteControllers route;
    // Each controller goes into at most one list, and the departure airport wins over the arrival.
    for (const VatsimController& controller : m_controllers) {
        if (matchesAirport(controller.callsign, departure, departureCodes)) {
            route.departure.append(controller);
        } else if (matchesAirport(controller.callsign, arrival, arrivalCodes)) {
            route.arrival.append(controller);
        } else if (controller.facility == 1 || controller.facility == 5 || controller.facility >= 6) {
            const QString region = prefixOf(controller.callsign).left(2);
            // A prefix shorter than two characters, as in "X_CTR", never counts as en route.
            if (region.size() == 2 && (region == departureRegion || region == arrivalRegion))
                route.enroute.append(controller);
        }
    }
    for (const VatsimAtis& atis : m_atis) {
        // ATIS stations also match on a plain start of the callsign, and the departure is checked
        // first. ATIS never goes into the en-route list.
        if (atis.callsign.startsWith(departure) || matchesAirport(atis.callsign, departure, departureCodes))
            route.departure.append(atisAsController(atis));
        else if (atis.callsign.startsWith(arrival) || matchesAirport(atis.callsign, arrival, arrivalCodes))
            route.arrival.append(atisAsController(atis));
    }
    sortByFacility(route.departure);
    sortByFacility(route.enroute);
    sortByFacility(route.arrival);
    return route;
}

NetworkStats VatsimFeed::networkStats() const {
    // The counts are of parsed entries, including pilots without a position or flight plan.
    return {int(m_pilots.size()), int(m_controllers.size()), int(m_atis.size())};
}
