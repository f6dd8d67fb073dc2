#include "mail/mail_sender.h"

#include "core/log.h"
#include "mail/sealed_mail.h"

#include <algorithm>

namespace avilune::server {

namespace {

// Mails of other instances and retries come due without a wake-up.
constexpr std::chrono::milliseconds pollInterval{1000};
// While someone waits in flush() for mails another instance is sending.
constexpr std::chrono::milliseconds flushPollInterval{20};

} // namespace

MailSender::MailSender(Database& database, Mailer& transport, std::shared_ptr<const Clock> clock,
                       std::string serverKey, MailRetryPolicy retry)
    : database_(database), transport_(transport), clock_(std::move(clock)), serverKey_(std::move(serverKey)),
      retry_(retry), thread_([this] { loop(); }) {}

MailSender::~MailSender() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MailSender::queue(Connection& connection, const MailMessage& message, std::int64_t now) const {
    MailOutboxTable(connection).add(sealMail(message, serverKey_), now);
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
    const auto asked = ++flushAsked_;
    woken_ = true;
    wake_.notify_all();
    return drained_.wait_for(lock, timeout, [this, asked] { return flushDone_ >= asked; });
}

void MailSender::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto asked = flushAsked_;
        woken_ = false;
        lock.unlock();
        bool idle = false;
        try {
            while (!stopping_ && sendOne()) {
            }
            auto connection = database_.acquire();
            idle = !MailOutboxTable(*connection).busy(clock_->now());
        } catch (const std::exception& error) {
            logLine(std::string("The mail queue cannot be read: ") + error.what());
        }
        lock.lock();
        if (idle) {
            flushDone_ = std::max(flushDone_, asked);
            drained_.notify_all();
        }
        const auto pause = flushAsked_ > flushDone_ ? flushPollInterval : pollInterval;
        wake_.wait_for(lock, pause, [this] { return stopping_ || woken_; });
    }
}

bool MailSender::sendOne() {
    std::optional<QueuedMail> mail;
    {
        auto connection = database_.acquire();
        const auto now = clock_->now();
        mail = MailOutboxTable(*connection).takeDue(now, now + retry_.attemptSeconds);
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
        logLine("A queued mail cannot be opened with this server's key and was removed (every instance needs "
                "the same server.key)");
        auto connection = database_.acquire();
        MailOutboxTable(*connection).remove(mail.id);
        return;
    }
    std::string failure;
    try {
        transport_.send(*message);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    auto connection = database_.acquire();
    MailOutboxTable outbox(*connection);
    if (failure.empty()) {
        outbox.remove(mail.id);
        return;
    }
    const auto now = clock_->now();
    const auto doublings = std::clamp<std::int64_t>(mail.attempts - 1, 0, 20);
    const auto pause = retry_.firstRetrySeconds << doublings;
    const auto what = "Mail to " + message->to + " (\"" + message->subject + "\") not sent (attempt " +
                      std::to_string(mail.attempts) + "): " + failure;
    if (now + pause >= mail.createdAt + retry_.giveUpAfterSeconds) {
        logLine(what + ". Given up: the code in it expires before another attempt");
        outbox.remove(mail.id);
        return;
    }
    logLine(what + ". Next attempt in " + std::to_string(pause) + " s");
    outbox.retryAt(mail.id, now + pause);
}

} // namespace avilune::server
