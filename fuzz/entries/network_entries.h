/*
 * Declares the fuzz readers for the network data feed and the events answer.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avilune::fuzzing {

std::optional<std::string> readVatsimFeed(std::string_view bytes);
std::optional<std::string> readVatsimEvents(std::string_view bytes);

} // namespace avilune::fuzzing
