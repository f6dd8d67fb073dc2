#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace avilune::server {

// Checks a checklist data file the way the app reads it: every known key absent,
// null or of its type, items and checklists objects, checklist ids unique. Returns
// what is wrong, or nothing for a file the app can read.
std::optional<std::string> checklistFileProblem(const nlohmann::json& document);

} // namespace avilune::server
