#pragma once

#include "config/settings.h"

#include <nlohmann/json.hpp>

namespace avilune::server {

// The version file the app's update check reads.
nlohmann::ordered_json releaseDocument(const PublishedRelease& release);

} // namespace avilune::server
