/*
 * Keeps the 32-byte server key in a file. readKey opens it without following links and refuses a
 * file that is not regular, is open to group or others, or has another size. createServerKey
 * writes fresh random bytes to a new file, and loadOrCreateServerKey reads the file when present
 * and creates it otherwise.
 */
#include "security/server_key.h"

#include "core/log.h"
#include "security/sodium_init.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace avilune::server {

namespace {

constexpr std::size_t keyBytes = 32;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("Server key " + file.string() + ": " + what);
}

std::string readKey(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        fail(file, std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(file, "not a regular file");
    }
    // Any group or other bit refuses the key, even mode 0640.
    if ((status.st_mode & 077) != 0) {
        ::close(fd);
        fail(file, "readable by other users; make it mode 0600 (chmod 600)");
    }
    // One byte beyond the key, so an overlong file reads 33 bytes and is refused instead of being
    // cut to 32.
    std::array<char, keyBytes + 1> buffer{};
    const auto got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (got != static_cast<ssize_t>(keyBytes)) {
        fail(file, "must hold exactly " + std::to_string(keyBytes) + " bytes");
    }
    return std::string(buffer.data(), keyBytes);
}

} // namespace

std::filesystem::path serverKeyPath(const std::filesystem::path& dataDir) {
    return dataDir / "server.key";
}

std::optional<std::string> readServerKeyIfPresent(const std::filesystem::path& file) {
    struct stat status {};
    // Only a missing file gives nullopt. A symbolic link or any other lstat result goes on to
    // readKey, which throws with the reason.
    if (::lstat(file.c_str(), &status) != 0 && errno == ENOENT) {
        return std::nullopt;
    }
    return readKey(file);
}

std::string createServerKey(const std::filesystem::path& file) {
    ensureSodium();
    // O_EXCL makes an existing file an error, so a key is never overwritten.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        fail(file, std::strerror(errno));
    }
    std::array<unsigned char, keyBytes> key{};
    randombytes_buf(key.data(), key.size());
    const auto written = ::write(fd, key.data(), key.size());
    // The key must reach the disk before it is returned; a write or sync failure removes the file
    // so a broken key is not read later.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (written != static_cast<ssize_t>(keyBytes) || !synced) {
        std::filesystem::remove(file);
        fail(file, "could not be written");
    }
    return std::string(reinterpret_cast<const char*>(key.data()), key.size());
}

std::string loadOrCreateServerKey(const std::filesystem::path& file) {
    if (auto key = readServerKeyIfPresent(file)) {
        return std::move(*key);
    }
    auto key = createServerKey(file);
    logLine("Created the server key " + file.string());
    return key;
}

} // namespace avilune::server
