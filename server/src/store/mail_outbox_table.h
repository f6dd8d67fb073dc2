#pragma once

#include "db/connection.h"

#include <optional>
#include <string>

namespace avilune::server {

struct QueuedMail {
    std::int64_t id = 0;
    std::string sealed;
    std::int64_t createdAt = 0;
    // When the code in it expires; 0 for mails queued before that was kept.
    std::int64_t expiresAt = 0;
    // Including the attempt just taken.
    std::int64_t attempts = 0;
};

struct OutboxCounts {
    std::int64_t queued = 0;
    // Sealed with another server key than the one asked about.
    std::int64_t otherKey = 0;
};

// Mails waiting to be handed to the transport, shared by every server instance.
class MailOutboxTable {
public:
    explicit MailOutboxTable(Connection& connection) : connection_(connection) {}

    // keyFingerprint: of the server key the mail is sealed with. codeSlot names the code
    // the mail carries (its account and purpose, as a keyed digest); mails of the slot
    // not yet taken for sending are replaced, their codes being replaced as well.
    // recipient: a keyed digest of the address, the unit of the sender's turns.
    // expiresAt: when the code in it expires.
    void add(const std::string& sealed, const std::string& keyFingerprint, const std::string& codeSlot,
             const std::string& recipient, std::int64_t expiresAt, std::int64_t now);
    // The same writes as add() for a mail that is never sent: requests for addresses
    // without an account write it, so their answer takes as long as a real one. No
    // sender takes or counts it; removeDecoys() clears them now and then.
    void addDecoy(const std::string& sealed, const std::string& codeSlot, const std::string& recipient,
                  std::int64_t now);
    std::int64_t removeDecoys();
    // Removes the mails not being sent whose code expires before usefulUntil; returns
    // how many.
    std::int64_t dropExpiring(std::int64_t usefulUntil, std::int64_t now);
    // Takes a due mail sealed with the key for one attempt: recipients take turns (one
    // whose mail was taken goes behind every recipient not served since); among
    // recipients of the same turn the one with the newest mail goes first, so a flood of
    // older mails cannot make a fresh code late; one recipient's mails go out in the
    // order they were asked for. Until leaseUntil no sender
    // takes it again, so instances sharing the table do not send it twice (unless the
    // taker died, when it is sent again after the lease).
    std::optional<QueuedMail> takeDue(const std::string& keyFingerprint, std::int64_t now,
                                      std::int64_t leaseUntil);
    void remove(std::int64_t id);
    void retryAt(std::int64_t id, std::int64_t at);
    // Hands a mail back untried, for another sender from the given time on.
    void putOff(std::int64_t id, std::int64_t at);
    // Whether a mail sealed with the key is due or being sent.
    bool busy(const std::string& keyFingerprint, std::int64_t now);
    OutboxCounts counts(const std::string& keyFingerprint);

private:
    static std::string sealedWith();
    static std::string notDecoy();

    Connection& connection_;
};

} // namespace avilune::server
