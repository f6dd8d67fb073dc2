#pragma once

#include "core/clock.h"
#include "db/database.h"
#include "mail/mailer.h"
#include "store/mail_outbox_table.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace avilune::server {

struct MailRetryPolicy {
    // Pause after the first failed attempt; each further failure doubles it.
    std::int64_t firstRetrySeconds = 10;
    // A mail older than this is given up: the code in it has expired.
    std::int64_t giveUpAfterSeconds = 15 * 60;
    // How long one attempt may take before another sender may try the mail again.
    std::int64_t attemptSeconds = 60;
};

// Delivers code mails in the background, so no answer waits for the mail transport and
// none differs by whether a mail was sent or whether the relay is up. Requests put the
// mail in the outbox table inside their own transaction; one thread per server takes
// each due mail, hands it to the transport and removes it once delivered. A failed
// attempt is logged and retried after a doubling pause until the code in the mail
// would have expired; instances sharing the database share the queue.
class MailSender {
public:
    MailSender(Database& database, Mailer& transport, std::shared_ptr<const Clock> clock,
               std::string serverKey, MailRetryPolicy retry);
    // Stops after the attempt in progress; queued mails wait for the next start.
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // Queues the message on the caller's connection, within its transaction; call
    // wake() once that is committed.
    void queue(Connection& connection, const MailMessage& message, std::int64_t now) const;
    void wake();
    // Waits until no queued mail is due or being sent (by any instance), or the
    // timeout passes; false then.
    bool flush(std::chrono::milliseconds timeout);

private:
    void loop();
    // Makes one attempt at the longest-due mail; false when none is due.
    bool sendOne();
    void attempt(const QueuedMail& mail);

    Database& database_;
    Mailer& transport_;
    std::shared_ptr<const Clock> clock_;
    std::string serverKey_;
    MailRetryPolicy retry_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::atomic<bool> stopping_{false};
    bool woken_ = false;
    std::uint64_t flushAsked_ = 0;
    std::uint64_t flushDone_ = 0;
    std::thread thread_;
};

} // namespace avilune::server
