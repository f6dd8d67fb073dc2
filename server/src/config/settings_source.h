#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace avilune::server {

// Raw "key = value" pairs before they are checked and typed.
using SettingValues = std::map<std::string, std::string>;

// Reads a configuration file: one "key = value" per line, "#" starts a comment line.
// Throws std::runtime_error naming the file and line on a malformed line.
SettingValues readSettingsFile(const std::filesystem::path& file);

// Every variable AVILUNE_SERVER_<KEY> of the environment, the key lower-cased.
SettingValues readSettingsEnvironment(char** environment);

} // namespace avilune::server
