#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace avilune::server {

struct CommandLine {
    std::string command = "serve";
    std::optional<std::filesystem::path> configFile;
    std::map<std::string, std::string> options; // "--email x" becomes options["email"] = "x"
};

// Throws std::runtime_error with a usage hint on an unknown or incomplete argument.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const usageText;

} // namespace avilune::server
