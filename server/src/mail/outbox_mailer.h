#pragma once

#include "core/clock.h"
#include "mail/mailer.h"

#include <filesystem>
#include <memory>

namespace avilune::server {

// Development transport: each message becomes a file in a directory, and the log
// names the file, so codes can be read without a mail server.
class OutboxMailer final : public Mailer {
public:
    OutboxMailer(std::filesystem::path directory, std::string from, std::shared_ptr<const Clock> clock);
    void send(const MailMessage& message) override;

private:
    std::filesystem::path directory_;
    std::string from_;
    std::shared_ptr<const Clock> clock_;
};

} // namespace avilune::server
