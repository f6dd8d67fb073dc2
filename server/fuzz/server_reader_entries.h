#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avilune::server::fuzzing {

// Readers of the server's outside data, fed raw bytes. Each never throws and gives back
// what went wrong when the reader broke a promise of its header; a crash, a leak or
// undefined behaviour the sanitizers report on their own.

// A request body through the JSON request reader, every field a route asks for read as
// a route reads it and checked by the account input rules; refusals must be 400s.
std::optional<std::string> readJsonRequest(std::string_view bytes);

// A configuration file through the settings file reader and the typed settings; a
// refusal must be a std::runtime_error naming the problem.
std::optional<std::string> readSettingsFileText(std::string_view bytes);

} // namespace avilune::server::fuzzing
