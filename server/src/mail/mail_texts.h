/*
 * Declares the builders of the verification and password reset mails, each addressed to the given
 * recipient and carrying the given code.
 */
#pragma once

#include "mail/mailer.h"

#include <string>

namespace avilune::server {

MailMessage verificationMail(const std::string& to, const std::string& username, const std::string& code);
MailMessage passwordResetMail(const std::string& to, const std::string& username, const std::string& code);

} // namespace avilune::server
