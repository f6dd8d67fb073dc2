#pragma once

#include "accounts/account_service.h"
#include "http/route_table.h"

namespace avilune::server {

// /api/register.php, login.php, verify_email.php, resend_verification.php,
// forgot_password.php, reset_password.php, profile.php and logout.php.
void addAccountRoutes(RouteTable& routes, AccountService& accounts);

} // namespace avilune::server
