#pragma once

#include "accounts/admin_service.h"
#include "http/route_table.h"

namespace avilune::server {

// /api/admin_users.php (GET, POST, DELETE) and /api/admin_logs.php (GET).
void addAdminRoutes(RouteTable& routes, AdminService& admin);

} // namespace avilune::server
