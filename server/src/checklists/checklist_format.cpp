/*
 * Validates a parsed checklist data file from the top down: the file's text keys, then each
 * checklist's text keys, items and notes, then that checklist ids are unique. Each helper returns
 * the first problem it finds, prefixed with where it was found, such as "checklist 2 item 0", and
 * the loops stop at that first problem.
 */
#include "checklists/checklist_format.h"

#include <set>

namespace avilune::server {

namespace {

using nlohmann::json;

// Absent and null count the same everywhere, so only a present, non-null value of the wrong type
// is a problem.
bool absentOrNull(const json& object, const char* key) {
    return !object.contains(key) || object.at(key).is_null();
}

std::optional<std::string> textProblem(const json& object, const char* key, const std::string& where) {
    if (absentOrNull(object, key) || object.at(key).is_string()) {
        return std::nullopt;
    }
    return where + ": \"" + key + "\" must be text";
}

std::optional<std::string> itemProblem(const json& item, const std::string& where) {
    if (!item.is_object()) {
        return where + " is not an object";
    }
    for (const auto* key : {"challenge", "response"}) {
        if (auto problem = textProblem(item, key, where)) {
            return problem;
        }
    }
    // When present and not null, is_note must be a JSON boolean; the string "true" is rejected.
    if (!absentOrNull(item, "is_note") && !item.at("is_note").is_boolean()) {
        return where + ": \"is_note\" must be true or false";
    }
    return std::nullopt;
}

std::optional<std::string> checklistProblem(const json& checklist, const std::string& where) {
    if (!checklist.is_object()) {
        return where + " is not an object";
    }
    for (const auto* key : {"id", "name", "phase", "category"}) {
        if (auto problem = textProblem(checklist, key, where)) {
            return problem;
        }
    }
    if (!absentOrNull(checklist, "items")) {
        const auto& items = checklist.at("items");
        if (!items.is_array()) {
            return where + ": \"items\" must be an array";
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Items are numbered from zero in the message, matching their array index.
            if (auto problem = itemProblem(items[i], where + " item " + std::to_string(i))) {
                return problem;
            }
        }
    }
    if (!absentOrNull(checklist, "notes")) {
        const auto& notes = checklist.at("notes");
        if (!notes.is_array()) {
            return where + ": \"notes\" must be an array";
        }
        for (const auto& note : notes) {
            if (!note.is_string()) {
                return where + ": every note must be text";
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> checklistFileProblem(const json& document) {
    if (!document.is_object()) {
        return "the document is not a JSON object";
    }
    for (const auto* key : {"version", "aircraft", "aircraft_code", "source", "last_updated"}) {
        if (auto problem = textProblem(document, key, "file")) {
            return problem;
        }
    }
    // A file without "checklists", or with it null, is readable as it stands.
    if (absentOrNull(document, "checklists")) {
        return std::nullopt;
    }
    const auto& checklists = document.at("checklists");
    if (!checklists.is_array()) {
        return "\"checklists\" must be an array";
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < checklists.size(); ++i) {
        if (auto problem = checklistProblem(checklists[i], "checklist " + std::to_string(i))) {
            return problem;
        }
        // By this point id is text, absent or null; the latter two count as "", so two checklists
        // without ids are reported as id "" appearing twice.
        const auto id =
            checklists[i].value("id", json()).is_string() ? checklists[i].at("id").get<std::string>() : "";
        if (!ids.insert(id).second) {
            return "checklist id \"" + id + "\" appears twice";
        }
    }
    return std::nullopt;
}

} // namespace avilune::server
