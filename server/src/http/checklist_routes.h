#pragma once

#include "checklists/checklist_library.h"
#include "config/settings.h"
#include "http/route_table.h"

namespace avilune::server {

// <base>/index.json.php, <base>/version.json and <base>/<file>.json.
void addChecklistRoutes(RouteTable& routes, const ChecklistLibrary& library, const std::string& basePath,
                        const PublishedRelease& release);

} // namespace avilune::server
