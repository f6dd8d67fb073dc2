/*
 * Ties the server key file to the database. serverKeyForDatabase reads or creates the key,
 * compares its fingerprint with the one the database recorded, and throws through refuse when they
 * disagree. replaceServerKey records the new fingerprint before it swaps the files.
 */
#include "security/database_key.h"

#include "core/log.h"
#include "db/transaction.h"
#include "security/secrets.h"
#include "security/server_key.h"
#include "store/server_key_table.h"

#include <stdexcept>

namespace avilune::server {

namespace {

// Every refusal ends with the same advice: where to copy the key from and to, and the command that
// starts over on purpose.
[[noreturn]] void refuse(const std::filesystem::path& keyFile, const std::string& why) {
    throw std::runtime_error(why + ": copy server.key from an instance already using this database to " +
                             keyFile.string() +
                             " (to start over with a new key on purpose, run avilune-server new-server-key)");
}

} // namespace

std::string serverKeyForDatabase(Database& database, const std::filesystem::path& keyFile, std::int64_t now) {
    auto key = readServerKeyIfPresent(keyFile);
    auto connection = database.acquire();
    const auto recorded = ServerKeyTable(*connection).recorded();
    // A recorded fingerprint with no key file is refused before anything is created, since a fresh
    // key could never match it.
    if (recorded && !key) {
        refuse(keyFile, "This database belongs to a server key and " + keyFile.string() + " is missing");
    }
    if (!key) {
        key = createServerKey(keyFile);
        logLine("Created the server key " + keyFile.string());
    }
    const auto fingerprint = serverKeyFingerprint(*key);
    if (!recorded) {
        WriteTransaction transaction(*connection);
        // The returned fingerprint is the one the table holds after the call. When it is not this
        // key's, another key was recorded first, as when two new instances start together, and
        // this instance is refused.
        const auto winner = ServerKeyTable(*connection).recordIfNone(fingerprint, now);
        transaction.commit();
        if (winner == fingerprint) {
            logLine("The database now belongs to the server key " + keyFile.string());
        } else {
            refuse(keyFile, "This database belongs to another server key than " + keyFile.string());
        }
        return std::move(*key);
    }
    if (!sameDigest(*recorded, fingerprint)) {
        refuse(keyFile, "This database belongs to another server key than " + keyFile.string());
    }
    return std::move(*key);
}

std::filesystem::path replaceServerKey(Database& database, const std::filesystem::path& keyFile,
                                       std::int64_t now) {
    // The new key goes to server.key.new first, and a leftover from an earlier run is removed,
    // because createServerKey refuses an existing file.
    auto fresh = std::filesystem::path(keyFile).concat(".new");
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    const auto key = createServerKey(fresh);
    try {
        auto connection = database.acquire();
        WriteTransaction transaction(*connection);
        ServerKeyTable(*connection).replace(serverKeyFingerprint(key), now);
        transaction.commit();
    } catch (...) {
        std::filesystem::remove(fresh, ignored);
        throw;
    }
    std::filesystem::path old;
    // symlink_status counts a symbolic link, even a broken one, as present, so it is moved aside
    // to .old as well.
    if (std::filesystem::exists(std::filesystem::symlink_status(keyFile))) {
        old = std::filesystem::path(keyFile).concat(".old");
        std::filesystem::rename(keyFile, old);
    }
    std::filesystem::rename(fresh, keyFile);
    logLine("Replaced the server key " + keyFile.string());
    return old;
}

} // namespace avilune::server
