#pragma once

#include <filesystem>
#include <string>

namespace avilune::server {

// The server's own secret (32 random bytes), kept in the file at the path: created
// with mode 0600 when missing, refused when other users may read it or it has the
// wrong size. Instances sharing a database must share this file too.
std::string loadOrCreateServerKey(const std::filesystem::path& file);

// Where the key lives: server.key in the data directory.
std::filesystem::path serverKeyPath(const std::filesystem::path& dataDir);

} // namespace avilune::server
