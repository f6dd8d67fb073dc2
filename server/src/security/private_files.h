#pragma once

#include <filesystem>

namespace avilune::server {

// The data directory holds the database, the server key and mails with live codes, so
// none of it may be readable by other local users.

// Creates the directory and its missing parents with mode 0700, whatever the umask;
// leaves existing ones as they are.
void createMissingDirectories(const std::filesystem::path& directory);

// Creates the directory (with its parents) when missing and gives it mode 0700; a wider
// mode found on an existing directory is narrowed, and the log says so.
void makePrivateDirectory(const std::filesystem::path& directory);

// Creates the file empty with mode 0600 when missing; a wider mode found on an existing
// file is narrowed, and the log says so. Symbolic links are not followed.
void makePrivateFile(const std::filesystem::path& file);

// Narrows an existing file to 0600; a missing file is no error.
void narrowIfPresent(const std::filesystem::path& file);

} // namespace avilune::server
