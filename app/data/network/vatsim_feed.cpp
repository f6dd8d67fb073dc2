#include "data/network/vatsim_feed.h"

#include "core/app_error.h"
#include "core/json_text.h"

#include <algorithm>
#include <limits>

namespace {

const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char* what, const char* key, const char* expected, const Json& value) {
    throw AppError(
        QStringLiteral("TypeError: %1 field \"%2\" should be %3 but is %4")
            .arg(QLatin1String(what), QLatin1String(key), QLatin1String(expected), json::typeName(value)));
}

QString text(const Json& entry, const char* what, const char* key) {
    const Json* value = member(entry, key);
    if (!value)
        return {};
    if (!value->is_string())
        wrongType(what, key, "a string", *value);
    return json::toQString(value->get_ref<const std::string&>());
}

void requireType(const Json& entry, const char* what, const char* key, bool (Json::*is)() const noexcept,
                 const char* expected) {
    const Json* value = member(entry, key);
    if (value && !(value->*is)())
        wrongType(what, key, expected, *value);
}

const Json& list(const Json& feed, const char* key) {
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

void checkPosition(const Json& entry, const char* what) {
    requireType(entry, what, "logon_time", &Json::is_string, "a string");
    requireType(entry, what, "latitude", &Json::is_number, "a number");
    requireType(entry, what, "longitude", &Json::is_number, "a number");
}

int facilityOf(const Json& controller) {
    const Json* value = member(controller, "facility");
    if (!value)
        return 0;
    if (!value->is_number_integer())
        wrongType("controller", "facility", "an integer", *value);
    if (value->is_number_unsigned() ? value->get<quint64>() > quint64(std::numeric_limits<int>::max())
                                    : (value->get<qint64>() > std::numeric_limits<int>::max() ||
                                       value->get<qint64>() < std::numeric_limits<int>::min()))
        throw AppError(QStringLiteral("RangeError: controller facility is out of range"));
    return int(value->get<qint64>());
}

// A number as the feed sent it (integers stay integers); 0 when absent.
QVariant numberOf(const Json& pilot, const char* key) {
    const Json* value = member(pilot, key);
    if (!value)
        return QVariant(0);
    if (value->is_number_unsigned())
        return QVariant(qulonglong(value->get<quint64>()));
    if (value->is_number_integer())
        return QVariant(qlonglong(value->get<qint64>()));
    if (value->is_number_float())
        return QVariant(value->get<double>());
    wrongType("pilot", key, "a number", *value);
}

QString prefixOf(const QString& callsign) {
    const qsizetype underscore = callsign.indexOf('_');
    return underscore < 0 ? callsign : callsign.left(underscore);
}

// Highest facility first; feed order among equals.
void sortByFacility(QList<VatsimController>& controllers) {
    std::stable_sort(
        controllers.begin(), controllers.end(),
        [](const VatsimController& a, const VatsimController& b) { return a.facility > b.facility; });
}

VatsimController atisAsController(const VatsimAtis& atis) {
    return {atis.callsign, atis.frequency, atis.name, VatsimController::atisFacility};
}

} // namespace

QString VatsimController::facilityLabel(int facility) {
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
            for (const Json& line : *atisLines)
                lines.append(json::valueText(line));
        }
        result.m_atis.push_back({text(atis, "ATIS", "callsign"), text(atis, "ATIS", "frequency"),
                                 lines.join(' '), text(atis, "ATIS", "name")});
    }

    const Json& pilots = list(feed, "pilots");
    result.m_pilotCount = int(pilots.size());
    for (const Json& entry : pilots) {
        const Json& pilot = entryObject(entry, "pilot");
        const QString callsign = text(pilot, "pilot", "callsign");
        QVariant altitude = numberOf(pilot, "altitude");
        QVariant groundspeed = numberOf(pilot, "groundspeed");
        const Json* plan = member(pilot, "flight_plan");
        if (!plan)
            continue;
        if (!plan->is_object())
            wrongType("pilot", "flight_plan", "an object", *plan);
        const QString aircraft = text(*plan, "flight plan", "aircraft_short");
        result.m_pilots.push_back({callsign, text(*plan, "flight plan", "departure"),
                                   text(*plan, "flight plan", "arrival"),
                                   member(*plan, "aircraft_short") ? aircraft : QStringLiteral("????"),
                                   std::move(altitude), std::move(groundspeed)});
    }

    std::vector<QString> callsigns;
    for (const VatsimController& controller : result.m_controllers)
        callsigns.push_back(controller.callsign);
    result.m_controllersByCallsign = indexOf(callsigns);
    callsigns.clear();
    for (const VatsimAtis& atis : result.m_atis)
        callsigns.push_back(atis.callsign);
    result.m_atisByCallsign = indexOf(callsigns);
    for (int i = 0; i < int(result.m_pilots.size()); ++i) {
        const Pilot& pilot = result.m_pilots[size_t(i)];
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
    std::sort(index.begin(), index.end());
    return index;
}

std::vector<int> VatsimFeed::withPrefix(const CallsignIndex& index, const QString& code) {
    std::vector<int> positions;
    auto it = std::lower_bound(
        index.begin(), index.end(), code,
        [](const std::pair<QString, int>& entry, const QString& key) { return entry.first < key; });
    for (; it != index.end() && it->first.startsWith(code); ++it)
        positions.push_back(it->second);
    std::sort(positions.begin(), positions.end());
    return positions;
}

bool VatsimFeed::matchesAirport(const QString& callsign, const QString& code) {
    return prefixOf(callsign) == code;
}

QList<VatsimController> VatsimFeed::airportControllers(const QString& code) const {
    QList<VatsimController> found;
    for (int position : withPrefix(m_controllersByCallsign, code))
        found.append(m_controllers[size_t(position)]);
    for (int position : withPrefix(m_atisByCallsign, code))
        found.append(atisAsController(m_atis[size_t(position)]));
    sortByFacility(found);
    return found;
}

std::optional<VatsimAtis> VatsimFeed::atis(const QString& code) const {
    const std::vector<int> positions = withPrefix(m_atisByCallsign, code);
    if (positions.empty())
        return std::nullopt;
    return m_atis[size_t(positions.front())];
}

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
        const bool takeDeparture =
            a == arrivals.size() || (d < departures.size() && departures[d] <= arrivals[a]);
        const Pilot& pilot = m_pilots[size_t(takeDeparture ? departures[d++] : arrivals[a++])];
        QVariantMap flight{{"callsign", pilot.callsign},
                           {"type", takeDeparture ? QStringLiteral("DEP") : QStringLiteral("ARR")},
                           {"aircraft", pilot.aircraft},
                           {"altitude", pilot.altitude},
                           {"groundspeed", pilot.groundspeed}};
        if (takeDeparture)
            flight.insert("destination", pilot.arrival);
        else
            flight.insert("origin", pilot.departure);
        traffic.flights.append(flight);
    }
    return traffic;
}

RouteControllers VatsimFeed::routeControllers(const QString& departure, const QString& arrival) const {
    const QString departureRegion = departure.left(2);
    const QString arrivalRegion = arrival.left(2);
    RouteControllers route;
    for (const VatsimController& controller : m_controllers) {
        if (matchesAirport(controller.callsign, departure)) {
            route.departure.append(controller);
        } else if (matchesAirport(controller.callsign, arrival)) {
            route.arrival.append(controller);
        } else if (controller.facility == 1 || controller.facility == 5 || controller.facility >= 6) {
            const QString region = prefixOf(controller.callsign).left(2);
            if (region.size() == 2 && (region == departureRegion || region == arrivalRegion))
                route.enroute.append(controller);
        }
    }
    for (const VatsimAtis& atis : m_atis) {
        if (atis.callsign.startsWith(departure))
            route.departure.append(atisAsController(atis));
        else if (atis.callsign.startsWith(arrival))
            route.arrival.append(atisAsController(atis));
    }
    sortByFacility(route.departure);
    sortByFacility(route.enroute);
    sortByFacility(route.arrival);
    return route;
}

NetworkStats VatsimFeed::networkStats() const {
    return {{QStringLiteral("pilots"), m_pilotCount},
            {QStringLiteral("controllers"), int(m_controllers.size())},
            {QStringLiteral("atis"), int(m_atis.size())}};
}
