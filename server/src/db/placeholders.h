#pragma once

#include <string>

namespace avilune::server {

// Rewrites "?" placeholders as PostgreSQL's "$1", "$2", ... Question marks inside
// quoted literals or identifiers stay as they are.
std::string numberedPlaceholders(const std::string& sql);

} // namespace avilune::server
