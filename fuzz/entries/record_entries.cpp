// The flight plan answer, the stored notes, the account record (as the server
// sends it and as the session cache keeps it) and the version file.
#include "record_entries.h"

#include "data/models/pilot_note.h"
#include "data/models/user.h"
#include "data/services/simbrief_service.h"
#include "data/services/update_service.h"
#include "entry_support.h"

namespace avilune::fuzzing {

std::optional<std::string> readSimbriefOfp(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        QStringList ignored;
        const SimbriefOFP plan = SimbriefService::readAnswer(bytesOf(bytes), &ignored);
        plan.callsign();
        if (!plan.flightLevel.startsWith(QStringLiteral("FL")) ||
            !plan.distance.endsWith(QStringLiteral(" NM")))
            return "the flight level or distance lost its unit";
        return std::nullopt;
    });
}

std::optional<std::string> readPilotNote(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const PilotNote note = PilotNote::fromJsonText(QString::fromUtf8(bytesOf(bytes)));
        const PilotNote again = PilotNote::fromJsonText(note.toJsonText());
        if (!(again == note))
            return "the stored note changed: " + note.toJsonText().toStdString() + " became " +
                   again.toJsonText().toStdString();
        return std::nullopt;
    });
}

std::optional<std::string> readUser(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const Json document = json::parseBytes(bytesOf(bytes));
        // As an answer of the account server; its refusal does not stop the cached form below.
        try {
            User::fromAnswer(document);
        } catch (const AppError&) {
        }
        const User user = User::fromJson(document);
        const Json cached = user.toJson();
        return sameWhenWrittenTwice(cached, User::fromJson(json::parse(json::dump(cached))).toJson());
    });
}

std::optional<std::string> readUpdateCheck(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        UpdateService::readVersionFile(QString::fromUtf8(bytesOf(bytes)));
        return std::nullopt;
    });
}

} // namespace avilune::fuzzing
