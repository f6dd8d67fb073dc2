/*
 * Reads the events service answer into VatsimEvent values. listFromAnswer accepts only an object:
 * a missing or null "data" gives no events, and any other non-array raises. Each element goes
 * through fromJson, which checks field types and raises AppError on the first wrong one. A single
 * malformed event therefore rejects the whole list instead of being skipped.
 */
#include "data/network/vatsim_event.h"

#include "core/app_error.h"
#include "core/json_text.h"

VatsimEvent VatsimEvent::fromJson(const Json& event) {
    json::requireObject(event, QStringLiteral("an event"));
    // Checked for their types, not kept.
    json::readOptionalInt(event, "id");
    json::readOptionalString(event, "description");
    json::readOptionalString(event, "banner");

    VatsimEvent result;
    result.name = json::readString(event, "name");
    result.startTime = json::readString(event, "start_time");
    result.endTime = json::readString(event, "end_time");
    result.shortDescription = json::readString(event, "short_description");
    result.type = json::readString(event, "type");
    result.link = json::readString(event, "link");
    const auto airports = event.find("airports");
    // A missing or null "airports" leaves the list empty.
    if (airports != event.end() && !airports->is_null()) {
        if (!airports->is_array())
            throw AppError("TypeError: field \"airports\" should be an array but is " +
                           json::typeName(*airports));
        for (const Json& airport : *airports) {
            // Airport entries that are not objects are skipped without an error. So are entries
            // whose icao is missing, null or converts to empty text.
            if (!airport.is_object())
                continue;
            const auto icao = airport.find("icao");
            const QString code =
                icao == airport.end() || icao->is_null() ? QString() : json::valueText(*icao);
            if (!code.isEmpty())
                result.airports.append(code);
        }
    }
    return result;
}

QList<VatsimEvent> VatsimEvent::listFromAnswer(const Json& answer) {
    json::requireObject(answer, QStringLiteral("the events answer"));
    const auto data = answer.find("data");
    QList<VatsimEvent> events;
    if (data == answer.end() || data->is_null())
        return events;
    if (!data->is_array())
        throw AppError("TypeError: field \"data\" should be an array but is " + json::typeName(*data));
    events.reserve(qsizetype(data->size()));
    // fromJson raises on any element that is not an object, which aborts the whole list.
    for (const Json& event : *data)
        events.append(fromJson(event));
    return events;
}
