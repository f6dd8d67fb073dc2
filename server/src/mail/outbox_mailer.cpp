#include "mail/outbox_mailer.h"

#include "core/log.h"
#include "mail/mail_format.h"
#include "security/private_files.h"
#include "security/secrets.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace avilune::server {

namespace {

std::atomic<unsigned long long> mailsWritten{0};

// Sorted by name, the files of one server are in the order they were written; the
// random tail keeps names of several servers sharing a directory apart.
std::string fileNameFor(std::int64_t sentAt) {
    const auto seconds = static_cast<std::time_t>(sentAt);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 64> name{};
    auto length = std::strftime(name.data(), name.size(), "%Y%m%dT%H%M%SZ", &parts);
    length += static_cast<std::size_t>(
        std::snprintf(name.data() + length, name.size() - length, "-%06llu-", ++mailsWritten % 1000000));
    return std::string(name.data(), length) + newSessionToken().substr(0, 8) + ".eml";
}

} // namespace

OutboxMailer::OutboxMailer(std::filesystem::path directory, std::string from,
                           std::shared_ptr<const Clock> clock)
    : directory_(std::move(directory)), from_(std::move(from)), clock_(std::move(clock)) {
    // The mails carry live codes.
    makePrivateDirectory(directory_);
}

void OutboxMailer::send(const MailMessage& message) {
    const auto sentAt = clock_->now();
    const auto file = directory_ / fileNameFor(sentAt);
    const auto partial = std::filesystem::path(file).concat(".part");
    {
        const auto text = formatMail(message, from_, sentAt);
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            throw MailError("Cannot create " + partial.string() + ": " + std::strerror(errno));
        }
        const auto written = ::write(fd, text.data(), text.size());
        const bool closed = ::close(fd) == 0;
        if (written != static_cast<ssize_t>(text.size()) || !closed) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw MailError("Cannot write " + partial.string());
        }
    }
    // Renamed into place so a reader never sees half a message.
    std::filesystem::rename(partial, file);
    logLine("Mail to " + message.to + " (\"" + message.subject + "\") saved in the outbox: " + file.string());
}

} // namespace avilune::server
