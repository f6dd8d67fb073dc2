/*
 * Runs a background thread that sweeps stale rows every ten minutes. Each sweep acquires one
 * connection and prunes the sessions, codes, rate-limit, outbox, users and activity tables. The
 * thread starts in the constructor and waits on a condition variable, so the destructor can wake
 * it and join without waiting out the interval. A failed sweep is logged, and the next one runs as
 * usual.
 */
#include "store/expired_rows.h"

#include "core/log.h"
#include "store/activity_log_table.h"
#include "store/codes_table.h"
#include "store/mail_outbox_table.h"
#include "store/rate_limits_table.h"
#include "store/sessions_table.h"
#include "store/users_table.h"

#include <chrono>

namespace avilune::server {

namespace {

// The first sweep happens one interval after construction, because loop waits before it sweeps.
constexpr auto sweepInterval = std::chrono::minutes(10);
// Longer than any rate-limit window.
constexpr std::int64_t rateWindowRetentionSeconds = 24 * 3600;

} // namespace

constexpr std::int64_t secondsPerDay = 24 * 3600;

ExpiredRowsSweeper::ExpiredRowsSweeper(Database& database, std::shared_ptr<const Clock> clock,
                                       Retention retention)
    : database_(database), clock_(std::move(clock)), retention_(retention), thread_([this] { loop(); }) {}

ExpiredRowsSweeper::~ExpiredRowsSweeper() {
    {
        std::lock_guard lock(mutex_);
        // Setting the flag under the mutex means the wait predicate cannot miss it between its
        // check and its wait.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ExpiredRowsSweeper::sweepOnce() {
    auto connection = database_.acquire();
    const auto now = clock_->now();
    // Every table helper is built on the one acquired connection. Sessions and codes go by their
    // expiry, rate-limit windows by a start older than a day, and decoy mails all go at once.
    SessionsTable(*connection).removeExpired(now);
    CodesTable(*connection).removeExpired(now);
    RateLimitsTable(*connection).removeOlderThan(now - rateWindowRetentionSeconds);
    MailOutboxTable(*connection).removeDecoys();
    // With 7 days and now = 1,000,000, non-admin accounts never verified and created before
    // 395,200 are deleted.
    if (retention_.unverifiedAccountDays > 0) {
        const auto removed =
            UsersTable(*connection)
                .removeUnverifiedBefore(now - retention_.unverifiedAccountDays * secondsPerDay);
        if (removed > 0) {
            logLine("Removed " + std::to_string(removed) + " account" + (removed == 1 ? "" : "s") +
                    " never verified in " + std::to_string(retention_.unverifiedAccountDays) + " days");
        }
    }
    if (retention_.activityLogDays > 0) {
        ActivityLogTable(*connection).removeBefore(now - retention_.activityLogDays * secondsPerDay);
    }
}

void ExpiredRowsSweeper::loop() {
    std::unique_lock lock(mutex_);
    // wait_for returns true only once stopping_ is set, which ends the loop; on timeout it returns
    // false and a sweep runs.
    while (!wake_.wait_for(lock, sweepInterval, [this] { return stopping_; })) {
        // The mutex is released during the sweep, so the destructor can set stopping_ without
        // waiting on database work.
        lock.unlock();
        try {
            sweepOnce();
        } catch (const std::exception& error) {
            logLine(std::string("Removing expired rows failed: ") + error.what());
        }
        lock.lock();
    }
}

} // namespace avilune::server
