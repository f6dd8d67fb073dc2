/*
 * Declares the fuzz readers for the checklist server's index and data files; each returns a broken
 * promise's message, or nothing.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avilune::fuzzing {

std::optional<std::string> readChecklistIndex(std::string_view bytes);
std::optional<std::string> readChecklistData(std::string_view bytes);

} // namespace avilune::fuzzing
