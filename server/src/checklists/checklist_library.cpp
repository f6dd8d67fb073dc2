/*
 * Builds the index of the checklist data files in one directory and serves their text. A name must
 * pass isChecklistFileName; servableText then reads only regular files that resolve inside the
 * directory, and readableDocument parses and validates them, logging why a file is skipped.
 * index() lists every file that passes all three, sorted by name, while fileText() repeats the
 * same checks on each request and returns the text as read.
 */
#include "checklists/checklist_library.h"

#include "checklists/checklist_format.h"
#include "core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <vector>

namespace avilune::server {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Served from the settings, never from the directory.
constexpr const char* reservedName = "version.json";
// The format version of the index document itself, separate from each file's own "version".
constexpr const char* indexFormatVersion = "1.0";

// The text of the named file when it is a regular file whose real path lies inside the
// folder. A link out of the folder is not followed, and a FIFO or device is not read:
// opening a FIFO would hold the request until someone writes to it.
std::optional<std::string> servableText(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    // canonical resolves every link and fails for a missing path, so a missing folder or file
    // yields nothing.
    const auto realFolder = std::filesystem::canonical(folder, error);
    const auto realFile = error ? std::filesystem::path() : std::filesystem::canonical(folder / name, error);
    if (error) {
        return std::nullopt;
    }
    const auto inside = realFile.lexically_relative(realFolder);
    // lexically_relative gives an empty path when the two share no common root, and a path
    // starting with ".." when the file lies outside the folder, such as a link to a file beside
    // it.
    if (inside.empty() || *inside.begin() == "..") {
        logLine("Checklist file " + (folder / name).string() + " skipped: it leads out of the folder");
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOFOLLOW refuses a final
    // link, which canonical has already resolved.
    const int fd = ::open(realFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    // The type is checked on the open descriptor, so the file tested is the one that gets read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        logLine("Checklist file " + (folder / name).string() + " skipped: not a regular file");
        return std::nullopt;
    }
    std::string text;
    std::array<char, 16 * 1024> chunk{};
    for (;;) {
        const auto got = ::read(fd, chunk.data(), chunk.size());
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ::close(fd);
            // End of file returns the text and a read error drops it; the descriptor is closed on
            // every path after a successful open.
            return got == 0 ? std::optional<std::string>(std::move(text)) : std::nullopt;
        }
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

// The parsed document when the text is a data file the app can read.
std::optional<json> readableDocument(const std::filesystem::path& file, const std::string& text) {
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing.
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
    // A key that is missing, null or not text gives the fallback.
    return value.is_string() ? value.get<std::string>() : fallback;
}

std::string describe(const json& document) {
    if (const auto description = textOr(document, "description", ""); !description.empty()) {
        return description;
    }
    const auto checklists = document.value("checklists", json::array());
    const auto count = checklists.is_array() ? checklists.size() : 0;
    // Without a description the count stands in: one checklist gives "1 checklist", none gives "0
    // checklists".
    return std::to_string(count) + (count == 1 ? " checklist" : " checklists");
}

} // namespace

bool isChecklistFileName(const std::string& name) {
    constexpr std::string_view suffix = ".json";
    // Rejects ".json" alone, hidden files and the reserved name; the character set below also
    // excludes any path separator, so a name can only point at an entry directly inside the
    // directory.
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
    // A directory that cannot be opened leaves the loop empty; it is logged and the index lists no
    // files.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        const auto name = entry.path().filename().string();
        if (isChecklistFileName(name)) {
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
        const auto text = servableText(directory_, name);
        const auto document = text ? readableDocument(file, *text) : std::nullopt;
        if (!document) {
            continue;
        }
        // Drops the five-character ".json": "c172.json" gets id "c172" and url "/c172.json"; a
        // file without a version is listed as "1.0".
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
    auto text = servableText(directory_, fileName);
    // The document is validated on every request, but the text is returned as read rather than
    // re-serialized.
    if (!text || !readableDocument(file, *text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace avilune::server
