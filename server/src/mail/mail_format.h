#pragma once

#include "mail/mailer.h"

#include <cstdint>
#include <string>

namespace avilune::server {

// The message as an Internet mail text (headers, blank line, body) with CRLF line ends.
std::string formatMail(const MailMessage& message, const std::string& from, std::int64_t sentAt);

// The bare address of a "Name <address>" sender, or the text itself.
std::string bareAddress(const std::string& sender);

} // namespace avilune::server
