#include "checklists/checklist_library.h"

#include "checklists/checklist_format.h"
#include "core/log.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace avilune::server {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Served from the settings, never from the directory.
constexpr const char* reservedName = "version.json";
constexpr const char* indexFormatVersion = "1.0";

std::optional<std::string> readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parsed document when the text is a data file the app can read.
std::optional<json> readableDocument(const std::filesystem::path& file, const std::string& text) {
    const auto document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        logLine("Checklist file " + file.string() + " skipped: not valid JSON");
        return std::nullopt;
    }
    if (const auto problem = checklistFileProblem(document)) {
        logLine("Checklist file " + file.string() + " skipped: " + *problem);
        return std::nullopt;
    }
    return document;
}

std::string textOr(const json& document, const char* key, const std::string& fallback) {
    const auto value = document.value(key, json());
    return value.is_string() ? value.get<std::string>() : fallback;
}

std::string describe(const json& document) {
    if (const auto description = textOr(document, "description", ""); !description.empty()) {
        return description;
    }
    const auto checklists = document.value("checklists", json::array());
    const auto count = checklists.is_array() ? checklists.size() : 0;
    return std::to_string(count) + (count == 1 ? " checklist" : " checklists");
}

} // namespace

bool isChecklistFileName(const std::string& name) {
    constexpr std::string_view suffix = ".json";
    if (name.size() <= suffix.size() || !name.ends_with(suffix) || name.front() == '.' ||
        name == reservedName) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

ChecklistLibrary::ChecklistLibrary(std::filesystem::path directory, std::string serverName)
    : directory_(std::move(directory)), serverName_(std::move(serverName)) {}

ordered_json ChecklistLibrary::index() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file() && isChecklistFileName(name)) {
            names.push_back(name);
        }
    }
    if (error) {
        logLine("Checklist directory " + directory_.string() + " unreadable: " + error.message());
    }
    std::sort(names.begin(), names.end());

    ordered_json entries = ordered_json::array();
    for (const auto& name : names) {
        const auto file = directory_ / name;
        const auto text = readText(file);
        const auto document = text ? readableDocument(file, *text) : std::nullopt;
        if (!document) {
            continue;
        }
        entries.push_back(ordered_json{{"id", name.substr(0, name.size() - 5)},
                                       {"aircraft", textOr(*document, "aircraft", "")},
                                       {"aircraft_code", textOr(*document, "aircraft_code", "")},
                                       {"description", describe(*document)},
                                       {"url", "/" + name},
                                       {"version", textOr(*document, "version", "1.0")}});
    }
    return ordered_json{
        {"server_name", serverName_}, {"version", indexFormatVersion}, {"checklists", entries}};
}

std::optional<std::string> ChecklistLibrary::fileText(const std::string& fileName) const {
    if (!isChecklistFileName(fileName)) {
        return std::nullopt;
    }
    const auto file = directory_ / fileName;
    auto text = readText(file);
    if (!text || !readableDocument(file, *text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace avilune::server
