#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <string>

namespace avilune::server {

// Raw "key = value" pairs before they are checked and typed.
using SettingValues = std::map<std::string, std::string>;

// Reads a configuration file: one "key = value" per line, "#" starts a comment line.
// Throws std::runtime_error naming the file and line on a malformed line.
SettingValues readSettingsFile(const std::filesystem::path& file);

// The same for a configuration already open; source names it in the messages.
SettingValues readSettingsText(std::istream& in, const std::string& source);

// Every variable AVILUNE_SERVER_<KEY> of the environment, the key lower-cased.
SettingValues readSettingsEnvironment(char** environment);

} // namespace avilune::server
