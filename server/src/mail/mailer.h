#pragma once

#include <stdexcept>
#include <string>

namespace avilune::server {

struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
};

class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Mailer {
public:
    virtual ~Mailer() = default;
    // Throws MailError when the message could not be handed on.
    virtual void send(const MailMessage& message) = 0;
};

} // namespace avilune::server
