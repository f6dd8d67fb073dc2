#include "store/mail_outbox_table.h"

namespace avilune::server {

void MailOutboxTable::add(const std::string& sealed, std::int64_t now) {
    connection_.execute(
        "INSERT INTO mail_outbox (sealed, created_at, attempts, next_attempt_at, sending_until) "
        "VALUES (?, ?, 0, ?, 0)",
        {sealed, now, now});
}

std::optional<QueuedMail> MailOutboxTable::takeDue(std::int64_t now, std::int64_t leaseUntil) {
    // The outer condition repeats the inner one: a parallel taker that won the row has
    // moved its next attempt past now by the time this update sees it.
    const auto rows = connection_.query(
        "UPDATE mail_outbox SET attempts = attempts + 1, next_attempt_at = ?, sending_until = ? "
        "WHERE id = (SELECT id FROM mail_outbox WHERE next_attempt_at <= ? ORDER BY next_attempt_at, id "
        "LIMIT 1) "
        "AND next_attempt_at <= ? RETURNING id, sealed, created_at, attempts",
        {leaseUntil, leaseUntil, now, now});
    if (rows.empty()) {
        return std::nullopt;
    }
    const auto& row = rows.front();
    return QueuedMail{row.integer(0), row.text(1), row.integer(2), row.integer(3)};
}

void MailOutboxTable::remove(std::int64_t id) {
    connection_.execute("DELETE FROM mail_outbox WHERE id = ?", {id});
}

void MailOutboxTable::retryAt(std::int64_t id, std::int64_t at) {
    connection_.execute("UPDATE mail_outbox SET next_attempt_at = ?, sending_until = 0 WHERE id = ?",
                        {at, id});
}

bool MailOutboxTable::busy(std::int64_t now) {
    return !connection_
                .query("SELECT 1 FROM mail_outbox WHERE next_attempt_at <= ? OR sending_until > ? LIMIT 1",
                       {now, now})
                .empty();
}

} // namespace avilune::server
