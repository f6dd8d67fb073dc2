#pragma once

#include "core/clock.h"
#include "db/database.h"
#include "security/password_hasher.h"
#include "store/user_record.h"

#include <optional>
#include <string>

namespace avilune::server {

struct BootstrapResult {
    UserRecord user;
    bool created = false;
};

// Makes the account with this address a verified administrator: creates it with the
// given username and password when it does not exist, otherwise promotes it (and lifts
// a ban) without touching its password. A password is required only for a new account.
// An existing account whose address is not verified is refused (ApiError 409): its
// password may have been set by whoever registered the address first.
BootstrapResult makeAdministrator(Database& database, PasswordHasher& hasher, const Clock& clock,
                                  const std::string& email, const std::string& username,
                                  const std::optional<std::string>& password);

// Whether an account with this address exists already.
bool accountExists(Database& database, const std::string& email);

} // namespace avilune::server
