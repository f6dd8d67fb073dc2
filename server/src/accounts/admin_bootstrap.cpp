/*
 * Console administrator setup. accountExists looks the normalized address up. makeAdministrator
 * promotes an existing, verified account, or validates and hashes a password and then inserts a
 * new administrator; either path records an activity entry inside the same write transaction as
 * its change.
 */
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
    // The connection acquired in this if-statement lives only through the promotion branch, so it
    // is released before the new-account path hashes a password.
    if (auto connection = database.acquire();
        const auto existing = UsersTable(*connection).findByEmail(email)) {
        if (!existing->emailVerified) {
            // Anyone can register any address; until the code mailed to it is used, the
            // password and sessions may be a stranger's.
            throw ApiError::conflict(
                "An unverified account already uses " + email +
                ". Its password may not be yours: ask for a password reset code for this address in the app "
                "(the reset proves the address and ends the account's sessions) or delete the account from "
                "the administration panel, then run create-admin again.");
        }
        // Admin flag, lifted ban, verified mark and log entry are committed together by one
        // transaction.
        WriteTransaction transaction(*connection);
        UsersTable users(*connection);
        users.setAdmin(existing->id, true);
        users.setBanned(existing->id, false);
        users.markEmailVerified(existing->id);
        recordActivity(*connection, clock.now(), actions::adminCreated, nullptr, &*existing,
                       "Promoted to administrator from the server console");
        transaction.commit();
        // Re-reads the row so the returned record carries the new flags; false marks the account
        // as promoted rather than created, and its password and username are left as they were.
        return {users.findById(existing->id).value(), false};
    }

    // The username is checked only for a new account; a promoted account keeps its own name and
    // rawUsername is ignored.
    const auto username = checkedUsername(rawUsername);
    if (!password) {
        throw ApiError::badRequest("A password is required for a new account");
    }
    checkNewPassword(*password);
    // Hashing runs before any connection is acquired, so a slow hash holds no pooled connection.
    const auto hash = hasher.hash(*password);
    auto connection = database.acquire();
    WriteTransaction transaction(*connection);
    UsersTable users(*connection);
    // The username check runs inside the same write transaction as the insert that follows.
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
