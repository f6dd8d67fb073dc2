#include "accounts/admin_bootstrap.h"

#include "accounts/activity_actions.h"
#include "accounts/activity_recorder.h"
#include "accounts/input_rules.h"
#include "core/api_error.h"
#include "db/transaction.h"
#include "store/users_table.h"

namespace avilune::server {

bool accountExists(Database& database, const std::string& email) {
    auto connection = database.acquire();
    return UsersTable(*connection).findByEmail(checkedEmail(email)).has_value();
}

BootstrapResult makeAdministrator(Database& database, PasswordHasher& hasher, const Clock& clock,
                                  const std::string& rawEmail, const std::string& rawUsername,
                                  const std::optional<std::string>& password) {
    const auto email = checkedEmail(rawEmail);
    if (auto connection = database.acquire();
        const auto existing = UsersTable(*connection).findByEmail(email)) {
        WriteTransaction transaction(*connection);
        UsersTable users(*connection);
        users.setAdmin(existing->id, true);
        users.setBanned(existing->id, false);
        users.markEmailVerified(existing->id);
        recordActivity(*connection, clock.now(), actions::adminCreated, nullptr, &*existing,
                       "Promoted to administrator from the server console");
        transaction.commit();
        return {users.findById(existing->id).value(), false};
    }

    const auto username = checkedUsername(rawUsername);
    if (!password) {
        throw ApiError::badRequest("A password is required for a new account");
    }
    checkNewPassword(*password);
    const auto hash = hasher.hash(*password);
    auto connection = database.acquire();
    WriteTransaction transaction(*connection);
    UsersTable users(*connection);
    if (users.usernameTaken(username)) {
        throw ApiError::conflict("This username is already taken");
    }
    const auto at = clock.now();
    const auto id = users.insert(NewUser{username, email, hash, true, true, at, std::nullopt});
    const auto user = users.findById(id).value();
    recordActivity(*connection, at, actions::adminCreated, nullptr, &user,
                   "Administrator created from the server console");
    transaction.commit();
    return {user, true};
}

} // namespace avilune::server
