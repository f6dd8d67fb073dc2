/*
 * Declares the fuzz readers for the flight plan answer, the stored notes, the account record and
 * the version file; each returns a broken promise's message, or nothing.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avilune::fuzzing {

std::optional<std::string> readSimbriefOfp(std::string_view bytes);
std::optional<std::string> readPilotNote(std::string_view bytes);
std::optional<std::string> readUser(std::string_view bytes);
std::optional<std::string> readUpdateCheck(std::string_view bytes);

} // namespace avilune::fuzzing
