#pragma once

#include "db/database.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace avilune::server {

// The server key an instance may use with the database. The database records the
// fingerprint of the first key used with it; an instance whose key file holds another
// key (or none, once a key is recorded) is refused with one line naming the file to
// copy, so a missed copy never starts an instance that would seal mails and codes the
// others cannot open. A new database records the key (created when the file is
// missing).
std::string serverKeyForDatabase(Database& database, const std::filesystem::path& keyFile, std::int64_t now);

// Replaces the key on purpose: a new key file (the old one kept beside it as
// server.key.old) whose fingerprint the database records from now on. Codes and queued
// mails made with the old key can no longer be opened. Returns the old file's new path,
// or empty when there was none.
std::filesystem::path replaceServerKey(Database& database, const std::filesystem::path& keyFile,
                                       std::int64_t now);

} // namespace avilune::server
