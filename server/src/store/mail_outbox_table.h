#pragma once

#include "db/connection.h"

#include <optional>
#include <string>

namespace avilune::server {

struct QueuedMail {
    std::int64_t id = 0;
    std::string sealed;
    std::int64_t createdAt = 0;
    // Including the attempt just taken.
    std::int64_t attempts = 0;
};

// Mails waiting to be handed to the transport, shared by every server instance.
class MailOutboxTable {
public:
    explicit MailOutboxTable(Connection& connection) : connection_(connection) {}

    void add(const std::string& sealed, std::int64_t now);
    // Takes the longest-due mail for one attempt; until leaseUntil no sender takes it
    // again, so instances sharing the table do not send it twice (unless the taker
    // died, when it is sent again after the lease).
    std::optional<QueuedMail> takeDue(std::int64_t now, std::int64_t leaseUntil);
    void remove(std::int64_t id);
    void retryAt(std::int64_t id, std::int64_t at);
    // Whether a mail is due or being sent.
    bool busy(std::int64_t now);

private:
    Connection& connection_;
};

} // namespace avilune::server
