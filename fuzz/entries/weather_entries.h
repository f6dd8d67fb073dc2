/*
 * Declares the fuzz readers for METAR text and for the TAF and advisory answers; each returns a
 * broken promise's message, or nothing.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avilune::fuzzing {

std::optional<std::string> readMetar(std::string_view bytes);
std::optional<std::string> readTaf(std::string_view bytes);
std::optional<std::string> readSigmetAirmet(std::string_view bytes);

} // namespace avilune::fuzzing
