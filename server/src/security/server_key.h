#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace avilune::server {

// The server's own secret (32 random bytes), kept in the file at the path: created
// with mode 0600 when missing, refused when other users may read it or it has the
// wrong size. Instances sharing a database must share this file too.
std::string loadOrCreateServerKey(const std::filesystem::path& file);
// The key in the file, or empty when there is no such file; throws as above otherwise.
std::optional<std::string> readServerKeyIfPresent(const std::filesystem::path& file);
// A new random key in a new file (mode 0600); throws when the file exists.
std::string createServerKey(const std::filesystem::path& file);

// Where the key lives: server.key in the data directory.
std::filesystem::path serverKeyPath(const std::filesystem::path& dataDir);

} // namespace avilune::server
