/*
 * Creates the data directory and its files, or narrows existing ones, so that only the owning user
 * can read them. Each helper creates what is missing with mode 0700 or 0600 and passes the mode it
 * finds to narrow. narrow calls chmod only when group or other bits exceed the wanted mode.
 * Failures throw runtime_error with the path and the errno text.
 */
#include "security/private_files.h"

#include "core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace avilune::server {

namespace {

constexpr mode_t privateDirectoryMode = 0700;
constexpr mode_t privateFileMode = 0600;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what) {
    throw std::runtime_error(path.string() + ": " + what + ": " + std::strerror(errno));
}

void narrow(const std::filesystem::path& path, mode_t current, mode_t wanted) {
    // Only bits outside the wanted mode count. 0644 against 0600 leaves 0044 and is narrowed,
    // while 0400 leaves 0 and is kept.
    if ((current & 0777 & ~wanted) == 0) {
        return;
    }
    if (::chmod(path.c_str(), wanted) != 0) {
        fail(path, "cannot make it private");
    }
    logLine("Made " + path.string() + " private (it was readable by other users)");
}

} // namespace

void createMissingDirectories(const std::filesystem::path& directory) {
    // Every folder made on the way is private too, whatever the umask: mkdir's mode can
    // only lose bits to the umask, never gain them.
    std::filesystem::path made;
    // The path is walked from the root down, so each missing parent is made before its child.
    for (const auto& part : std::filesystem::absolute(directory)) {
        made /= part;
        std::error_code ignored;
        if (std::filesystem::is_directory(made, ignored)) {
            continue;
        }
        // EEXIST is tolerated, for a directory made by another process between the check and
        // mkdir.
        if (::mkdir(made.c_str(), privateDirectoryMode) != 0 && errno != EEXIST) {
            fail(made, "cannot be created");
        }
    }
}

void makePrivateDirectory(const std::filesystem::path& directory) {
    createMissingDirectories(directory);
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0) {
        fail(directory, "cannot be read");
    }
    narrow(directory, status.st_mode, privateDirectoryMode);
}

void makePrivateFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, privateFileMode);
    if (fd < 0) {
        fail(file, "cannot be opened");
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    ::close(fd);
    if (!known) {
        fail(file, "cannot be read");
    }
    narrow(file, status.st_mode, privateFileMode);
}

void narrowIfPresent(const std::filesystem::path& file) {
    struct stat status {};
    // lstat with S_ISREG leaves symbolic links and anything else that is not a regular file
    // untouched.
    if (::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        narrow(file, status.st_mode, privateFileMode);
    }
}

} // namespace avilune::server
