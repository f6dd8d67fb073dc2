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
#include <set>
#include <string>
#include <thread>

namespace avilune::server {

struct MailRetryPolicy {
    // Pause after the first failed attempt; each further failure doubles it.
    std::int64_t firstRetrySeconds = 10;
    // The lifetime of the code in a mail queued before expiry times were kept.
    std::int64_t giveUpAfterSeconds = 15 * 60;
    // How long one attempt may take before another sender may try the mail again.
    std::int64_t attemptSeconds = 60;
    // A mail whose code has less time than this left when it could go out is dropped:
    // the pilot could hardly read and enter it in time, and asks for a new one anyway.
    std::int64_t usefulSeconds = 2 * 60;
};

// Delivers code mails in the background, so no answer waits for the mail transport and
// none differs by whether a mail was sent or whether the relay is up. Requests put the
// mail in the outbox table inside their own transaction; one thread per server takes
// each due mail, hands it to the transport and removes it once delivered. A failed
// attempt (a relay that does not answer within the transport's time limit included) is
// logged and retried after a doubling pause until the code in the mail would have
// expired, and mails whose code would expire before it could be used are dropped; instances sharing the
// database share the queue. A mail sealed with another server key is never taken, nor removed: it waits for
// an instance that has the key.
class MailSender {
public:
    MailSender(Database& database, Mailer& transport, std::shared_ptr<const Clock> clock,
               std::string serverKey, MailRetryPolicy retry);
    // Stops after the attempt in progress; queued mails wait for the next start.
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // Queues the message carrying a code on the caller's connection, within its
    // transaction; call wake() once that is committed. codeSlot names the code (its
    // account and purpose): an older mail of the slot not yet being sent is replaced,
    // since the new code has replaced its code. codeExpiresAt: when the code expires.
    void queue(Connection& connection, const MailMessage& message, const std::string& codeSlot,
               std::int64_t codeExpiresAt, std::int64_t now) const;
    // Does what queue() does for a mail that is never sent (see MailOutboxTable::addDecoy).
    void queueDecoy(Connection& connection, const MailMessage& message, const std::string& codeSlot,
                    std::int64_t now) const;
    void wake();
    // Waits until no queued mail this sender can open is due or being sent (by any
    // instance), or the timeout passes; false then.
    bool flush(std::chrono::milliseconds timeout);
    // What the queue holds, as the status line in the log says it.
    std::string status();

private:
    void loop();
    // Makes one attempt at the mail whose turn it is; false when none is due.
    bool sendOne();
    void attempt(const QueuedMail& mail);
    std::string recipientKey(const std::string& address) const;
    // Logs the queue's status line when it changed (at most once a minute), and once
    // more whenever mails appear that this sender cannot open.
    void report();

    Database& database_;
    Mailer& transport_;
    std::shared_ptr<const Clock> clock_;
    std::string serverKey_;
    std::string keyFingerprint_;
    MailRetryPolicy retry_;

    // Touched only by the sender's thread.
    std::set<std::int64_t> unopenable_;
    std::int64_t unopenedReported_ = 0;
    std::uint64_t delivered_ = 0;
    std::uint64_t givenUp_ = 0;
    std::uint64_t dropped_ = 0;
    std::string statusLogged_;
    std::chrono::steady_clock::time_point statusLoggedAt_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::atomic<bool> stopping_{false};
    bool woken_ = false;
    std::uint64_t flushAsked_ = 0;
    std::uint64_t flushDone_ = 0;
    std::string status_;
    std::thread thread_;
};

} // namespace avilune::server
