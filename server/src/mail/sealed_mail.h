#pragma once

#include "mail/mailer.h"

#include <optional>
#include <string>

namespace avilune::server {

// A queued mail carries a live code, so the outbox table keeps it encrypted under a key
// derived from the server key: a copy of the database alone reveals no code.
std::string sealMail(const MailMessage& message, const std::string& serverKey);
// Empty when the text was not sealed with this server key or is damaged.
std::optional<MailMessage> openMail(const std::string& sealed, const std::string& serverKey);

} // namespace avilune::server
