// The network data feed and the events answer, and every query the screens run
// on a feed that was read.
#include "network_entries.h"

#include "data/network/event_time_text.h"
#include "data/network/iso_time.h"
#include "data/network/vatsim_event.h"
#include "data/network/vatsim_feed.h"
#include "entry_support.h"

#include <QSet>
#include <cmath>

namespace avilune::fuzzing {

namespace {

// The airport codes a screen would ask about: the callsign prefixes and flight
// plan airports found in the document itself, and a few the feed may lack.
QStringList codesIn(const Json& feed) {
    // Gathers airport codes to query. It starts from fixed codes, so the queries run even when the
    // document holds no usable strings.
    QSet<QString> codes{QStringLiteral("EDDF"), QStringLiteral("ED"), QString(), QStringLiteral("_")};
    auto add = [&codes](const Json& value) {
        // The cap is checked before adding, and one string can add two codes: the full text and
        // its part before the first '_'. At 23 codes, "EDDF_TWR" adds both itself and "EDDF",
        // giving 25 codes. A text without '_' gives itself twice, and the set keeps only one copy.
        if (value.is_string() && codes.size() < 24) {
            const QString text = json::toQString(value.get<std::string>());
            codes.insert(text);
            codes.insert(text.section('_', 0, 0));
        }
    };
    // A document that is not an object yields only the starting codes.
    if (!feed.is_object())
        return codes.values();
    // Only string callsigns and string departure and arrival airports count. Lists that are not
    // arrays, and entries that are not objects, are skipped.
    for (const char* list : {"controllers", "atis", "pilots"}) {
        const auto entries = feed.find(list);
        if (entries == feed.end() || !entries->is_array())
            continue;
        for (const Json& entry : *entries) {
            if (!entry.is_object())
                continue;
            if (const auto callsign = entry.find("callsign"); callsign != entry.end())
                add(*callsign);
            const auto plan = entry.find("flight_plan");
            if (plan == entry.end() || !plan->is_object())
                continue;
            for (const char* airport : {"departure", "arrival"})
                if (const auto code = plan->find(airport); code != plan->end())
                    add(*code);
        }
    }
    // A QSet's order is unspecified, so the six codes used as route partners below are whichever
    // six come first here.
    return codes.values();
}

} // namespace

// Reads the feed and runs every screen query for each gathered code. Traffic totals must match
// their flights, and the network counts must be non-negative. The pilot count must equal the
// pilots kept, and each position must lie within ±90° latitude and ±180° longitude.
std::optional<std::string> readVatsimFeed(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const Json document = json::parseBytes(bytesOf(bytes));
        const VatsimFeed feed = VatsimFeed::fromJson(document);
        const QStringList codes = codesIn(document);
        for (const QString& code : codes) {
            for (const VatsimController& controller : feed.airportControllers(code))
                controller.facilityLabel();
            feed.atis(code);
            const AirportTraffic traffic = feed.airportTraffic(code);
            if (traffic.departures + traffic.arrivals != traffic.flights.size())
                return "traffic counts differ from its flights at " + code.toStdString();
            // Each code is paired with at most the first six codes, so 25 codes give at most 150
            // route queries.
            for (const QString& other : codes.mid(0, 6))
                feed.routeControllers(code, other);
        }
        const NetworkStats stats = feed.networkStats();
        if (stats.pilots < 0 || stats.controllers < 0 || stats.atis < 0)
            return std::string("a negative count");
        if (stats.pilots != int(feed.pilots().size()))
            return std::string("the pilot count differs from the pilots kept");
        for (const VatsimPilot& pilot : feed.pilots())
            if (pilot.position &&
                (std::abs(pilot.position->latitude) > 90 || std::abs(pilot.position->longitude) > 180))
                return "a pilot off the earth: " + pilot.callsign.toStdString();
        return std::nullopt;
    });
}

// The events are only read, and their times are formatted and parsed. The results are discarded,
// so only a crash or an exception other than AppError counts.
std::optional<std::string> readVatsimEvents(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const QList<VatsimEvent> events = VatsimEvent::listFromAnswer(json::parseBytes(bytesOf(bytes)));
        for (const VatsimEvent& event : events) {
            eventTimeText(event.startTime, event.endTime);
            parseIsoTime(event.startTime);
        }
        return std::nullopt;
    });
}

} // namespace avilune::fuzzing
