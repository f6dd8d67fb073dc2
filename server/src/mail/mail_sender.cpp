/*
 * Runs the background delivery of queued code mails. queue and queueDecoy seal a message with the
 * server key and add it to the outbox table on the caller's connection. The thread started by the
 * constructor runs loop(): it takes due mails one at a time through sendOne and attempt, then has
 * report() log the queue status. wake() and flush() signal that thread through mutex_ and wake_,
 * and flush waits on drained_ for a pass that found nothing due. thread_ is declared last, so
 * every member the thread reads is built before it starts.
 */
#include "mail/mail_sender.h"

#include "core/log.h"
#include "mail/sealed_mail.h"
#include "security/secrets.h"

#include <algorithm>
#include <cctype>

namespace avilune::server {

namespace {

// Mails of other instances and retries come due without a wake-up.
constexpr std::chrono::milliseconds pollInterval{1000};
// While someone waits in flush() for mails another instance is sending.
constexpr std::chrono::milliseconds flushPollInterval{20};
// The status line is logged when it changed, at most this often.
constexpr std::chrono::seconds statusInterval{60};

} // namespace

MailSender::MailSender(Database& database, Mailer& transport, std::shared_ptr<const Clock> clock,
                       std::string serverKey, MailRetryPolicy retry)
    : database_(database), transport_(transport), clock_(std::move(clock)), serverKey_(std::move(serverKey)),
      keyFingerprint_(serverKeyFingerprint(serverKey_)), retry_(retry), thread_([this] { loop(); }) {}

MailSender::~MailSender() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MailSender::queue(Connection& connection, const MailMessage& message, const std::string& codeSlot,
                       std::int64_t codeExpiresAt, std::int64_t now) const {
    // The slot and the recipient are passed only as keyed digests made with the server key, and
    // the message only in sealed form.
    MailOutboxTable(connection)
        .add(sealMail(message, serverKey_), keyFingerprint_, keyedDigest(serverKey_, "mail slot " + codeSlot),
             recipientKey(message.to), codeExpiresAt, now);
}

void MailSender::queueDecoy(Connection& connection, const MailMessage& message, const std::string& codeSlot,
                            std::int64_t now) const {
    MailOutboxTable(connection)
        .addDecoy(sealMail(message, serverKey_), keyedDigest(serverKey_, "mail slot " + codeSlot),
                  recipientKey(message.to), now);
}

std::string MailSender::recipientKey(const std::string& address) const {
    std::string folded = address;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return keyedDigest(serverKey_, "mail recipient " + folded);
}

void MailSender::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

bool MailSender::flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Each flush takes a ticket number. It returns true once a loop pass that began after the
    // ticket was taken found the queue idle and raised flushDone_ to at least that number.
    const auto asked = ++flushAsked_;
    woken_ = true;
    wake_.notify_all();
    return drained_.wait_for(lock, timeout, [this, asked] { return flushDone_ >= asked; });
}

void MailSender::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The ticket count is read before the pass starts, so a flush asked during the pass is
        // satisfied only by a later pass, one that can see that flush's mails.
        const auto asked = flushAsked_;
        woken_ = false;
        lock.unlock();
        bool idle = false;
        try {
            // Sends until no mail is due or the sender is stopping; stopping_ is atomic, so it is
            // read here without the lock.
            while (!stopping_ && sendOne()) {
            }
            {
                auto connection = database_.acquire();
                idle = !MailOutboxTable(*connection).busy(keyFingerprint_, clock_->now());
            }
            report();
        } catch (const std::exception& error) {
            logLine(std::string("The mail queue cannot be read: ") + error.what());
        }
        lock.lock();
        if (idle) {
            flushDone_ = std::max(flushDone_, asked);
            drained_.notify_all();
        }
        // While a flush waits, the loop polls every 20 ms, because mails another instance is
        // sending finish without a wake-up; otherwise it polls once a second.
        const auto pause = flushAsked_ > flushDone_ ? flushPollInterval : pollInterval;
        wake_.wait_for(lock, pause, [this] { return stopping_ || woken_; });
    }
}

bool MailSender::sendOne() {
    std::optional<QueuedMail> mail;
    {
        auto connection = database_.acquire();
        const auto now = clock_->now();
        MailOutboxTable outbox(*connection);
        // Drops mails whose code expires before now plus usefulSeconds; with the default 120 s, a
        // code expiring at now+100 is dropped.
        if (const auto dropped = outbox.dropExpiring(now + retry_.usefulSeconds, now); dropped > 0) {
            dropped_ += static_cast<std::uint64_t>(dropped);
            logLine("Dropped " + std::to_string(dropped) + " queued code mail" + (dropped == 1 ? "" : "s") +
                    ": the code expires before it could be used (the pilot asks for a new one)");
        }
        // The mail is taken until now + attemptSeconds (60 s by default), which is how long this
        // attempt may take before another sender may try it.
        mail = outbox.takeDue(keyFingerprint_, now, now + retry_.attemptSeconds);
    }
    if (!mail) {
        return false;
    }
    attempt(*mail);
    return true;
}

void MailSender::attempt(const QueuedMail& mail) {
    const auto message = openMail(mail.sealed, serverKey_);
    if (!message) {
        // Never removed: a configuration mistake must not cost a pilot the code. It waits
        // for an instance that can open it (or for its code's lifetime to end).
        unopenable_.insert(mail.id);
        // The id kept in unopenable_ lets report() count this mail among those the sender cannot
        // open; the set holds each id once, however often the mail comes back.
        auto connection = database_.acquire();
        MailOutboxTable(*connection).putOff(mail.id, clock_->now() + retry_.attemptSeconds);
        return;
    }
    std::string failure;
    try {
        // A transport failure is caught and recorded so the outbox is updated afterwards. No
        // database connection is held while the transport runs.
        transport_.send(*message);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    auto connection = database_.acquire();
    MailOutboxTable outbox(*connection);
    if (failure.empty()) {
        outbox.remove(mail.id);
        ++delivered_;
        return;
    }
    const auto now = clock_->now();
    // The pause doubles with each failed attempt: with firstRetrySeconds 10, attempts 1, 2 and 3
    // wait 10, 20 and 40 s. The exponent is capped at 20, which bounds the shift.
    const auto doublings = std::clamp<std::int64_t>(mail.attempts - 1, 0, 20);
    const auto pause = retry_.firstRetrySeconds << doublings;
    const auto what = "Mail to " + message->to + " (\"" + message->subject + "\") not sent (attempt " +
                      std::to_string(mail.attempts) + "): " + failure;
    // An expiresAt of 0 marks a mail queued without an expiry; such a mail counts as expiring at
    // createdAt plus giveUpAfterSeconds.
    const auto expiresAt = mail.expiresAt > 0 ? mail.expiresAt : mail.createdAt + retry_.giveUpAfterSeconds;
    // Gives up when the next attempt would come too late to be useful. For a code expiring at
    // now+200 with the default 120 s margin, only a pause under 80 s is allowed.
    if (now + pause >= expiresAt - retry_.usefulSeconds) {
        logLine(what + ". Given up: the code in it expires before another attempt");
        outbox.remove(mail.id);
        ++givenUp_;
        return;
    }
    logLine(what + ". Next attempt in " + std::to_string(pause) + " s");
    outbox.retryAt(mail.id, now + pause);
}

void MailSender::report() {
    OutboxCounts counts;
    {
        auto connection = database_.acquire();
        counts = MailOutboxTable(*connection).counts(keyFingerprint_);
    }
    // Counts the mails sealed under another key fingerprint together with those that failed to
    // open with this key.
    const auto unopened = counts.otherKey + static_cast<std::int64_t>(unopenable_.size());
    // Only a rise in the count triggers the extra warning. The stored number also follows the
    // count down, so a later rise warns again.
    const bool moreUnopened = unopened > unopenedReported_;
    if (moreUnopened) {
        logLine(std::to_string(unopened) + " queued mail" + (unopened == 1 ? "" : "s") +
                " cannot be opened with this server's key and stay queued for an instance that has the key "
                "(every instance needs the same server.key)");
    }
    unopenedReported_ = unopened;
    const auto line = "Mail queue: " + std::to_string(counts.queued) + " queued, " +
                      std::to_string(unopened) + " left for an instance with another server key; " +
                      std::to_string(delivered_) + " delivered, " + std::to_string(givenUp_) +
                      " given up since the start";
    {
        std::lock_guard lock(mutex_);
        status_ = line;
    }
    const auto now = std::chrono::steady_clock::now();
    // A sender that has seen no mail since it started logs no status line at all.
    const bool idleSinceStart = counts.queued == 0 && unopened == 0 && delivered_ + givenUp_ + dropped_ == 0;
    // The line is logged only when it changed: at once when more unopened mails appeared,
    // otherwise no sooner than 60 s after the last logged line.
    if (!idleSinceStart && line != statusLogged_ &&
        (moreUnopened || now - statusLoggedAt_ >= statusInterval)) {
        logLine(line);
        statusLogged_ = line;
        statusLoggedAt_ = now;
    }
}

std::string MailSender::status() {
    std::lock_guard lock(mutex_);
    return status_;
}

} // namespace avilune::server
