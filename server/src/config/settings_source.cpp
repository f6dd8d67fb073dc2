/*
 * Reads raw setting pairs from a configuration file or stream and from AVILUNE_SERVER_ environment
 * variables without checking keys or values; settings_loader gives them types afterwards.
 */
#include "config/settings_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace avilune::server {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so a file with CRLF line ends reads the
// same as one with LF.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

constexpr std::string_view environmentPrefix = "AVILUNE_SERVER_";

} // namespace

SettingValues readSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("Cannot read configuration file " + file.string());
    }
    return readSettingsText(in, file.string());
}

SettingValues readSettingsText(std::istream& in, const std::string& source) {
    SettingValues values;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto content = trimmed(line);
        // Only a line whose first non-blank character is # is a comment; "port = 80 # web" keeps
        // "80 # web" as its value.
        if (content.empty() || content.front() == '#') {
            continue;
        }
        // The first = splits the line, so a value may itself contain =; a repeated key keeps its
        // last value.
        const auto equals = content.find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error(source + ":" + std::to_string(number) + ": expected key = value");
        }
        const auto key = trimmed(std::string_view(content).substr(0, equals));
        if (key.empty()) {
            throw std::runtime_error(source + ":" + std::to_string(number) + ": missing key");
        }
        values[key] = trimmed(std::string_view(content).substr(equals + 1));
    }
    return values;
}

SettingValues readSettingsEnvironment(char** environment) {
    SettingValues values;
    // A null environment pointer reads as an empty environment.
    for (auto entry = environment; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        const auto equals = variable.find('=');
        if (equals == std::string_view::npos || !variable.starts_with(environmentPrefix)) {
            continue;
        }
        auto key = std::string(variable.substr(environmentPrefix.size(), equals - environmentPrefix.size()));
        // CONFIG names the file itself rather than a setting, so it is left out here.
        if (key == "CONFIG") {
            continue;
        }
        // AVILUNE_SERVER_HTTP_THREADS becomes http_threads; the value is taken as it is, without
        // trimming.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        values[key] = std::string(variable.substr(equals + 1));
    }
    return values;
}

} // namespace avilune::server
