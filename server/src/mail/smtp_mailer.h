#pragma once

#include "config/settings.h"
#include "core/clock.h"
#include "mail/mailer.h"

#include <memory>

namespace avilune::server {

// Hands each message to the configured SMTP relay (STARTTLS, implicit TLS, or plain
// for a relay on the same host) through libcurl.
class SmtpMailer final : public Mailer {
public:
    SmtpMailer(SmtpSettings settings, std::string from, std::shared_ptr<const Clock> clock);
    void send(const MailMessage& message) override;

private:
    SmtpSettings settings_;
    std::string from_;
    std::shared_ptr<const Clock> clock_;
};

} // namespace avilune::server
