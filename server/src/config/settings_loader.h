#pragma once

#include "config/settings.h"
#include "config/settings_source.h"

#include <filesystem>
#include <optional>

namespace avilune::server {

// $XDG_DATA_HOME/avilune-server, or ~/.local/share/avilune-server.
std::filesystem::path defaultDataDir();

// Applies checked values over the defaults. Throws std::runtime_error naming the
// offending key on an unknown key or a value out of range.
Settings settingsFromValues(const SettingValues& values);

// Defaults, then the configuration file (when given), then AVILUNE_SERVER_* variables.
Settings loadSettings(const std::optional<std::filesystem::path>& configFile, char** environment);

} // namespace avilune::server
