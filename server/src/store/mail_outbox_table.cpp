#include "store/mail_outbox_table.h"

namespace avilune::server {

namespace {

// Marks mails that are never sent (see addDecoy) in place of a server key's fingerprint.
const std::string decoyKey = "decoy";

} // namespace

void MailOutboxTable::add(const std::string& sealed, const std::string& keyFingerprint,
                          const std::string& codeSlot, const std::string& recipient, std::int64_t expiresAt,
                          std::int64_t now) {
    connection_.execute("DELETE FROM mail_outbox WHERE code_slot = ? AND sending_until <= ?",
                        {codeSlot, now});
    // A recipient with mails queued keeps its place in the turns; a new one joins the
    // front.
    connection_.execute(
        "INSERT INTO mail_outbox (sealed, key_fingerprint, code_slot, recipient, turn, expires_at, "
        "created_at, attempts, next_attempt_at, sending_until) VALUES (?, ?, ?, ?, "
        "(SELECT COALESCE(MAX(turn), 0) FROM mail_outbox WHERE recipient = ?), ?, ?, 0, ?, 0)",
        {sealed, keyFingerprint, codeSlot, recipient, recipient, expiresAt, now, now});
}

void MailOutboxTable::addDecoy(const std::string& sealed, const std::string& codeSlot,
                               const std::string& recipient, std::int64_t now) {
    add(sealed, decoyKey, codeSlot, recipient, 0, now);
}

std::int64_t MailOutboxTable::removeDecoys() {
    return connection_.execute("DELETE FROM mail_outbox WHERE key_fingerprint = ?", {decoyKey});
}

std::int64_t MailOutboxTable::dropExpiring(std::int64_t usefulUntil, std::int64_t now) {
    // A mail being sent is left to its sender, which removes it when done.
    return connection_.execute("DELETE FROM mail_outbox WHERE expires_at < ? AND sending_until <= ? AND " +
                                   notDecoy(),
                               {usefulUntil, now, decoyKey});
}

std::optional<QueuedMail> MailOutboxTable::takeDue(const std::string& keyFingerprint, std::int64_t now,
                                                   std::int64_t leaseUntil) {
    // The outer condition repeats the inner one: a parallel taker that won the row has
    // moved its next attempt past now by the time this update sees it.
    const auto rows = connection_.query(
        "UPDATE mail_outbox SET attempts = attempts + 1, next_attempt_at = ?, sending_until = ? "
        "WHERE id = (SELECT id FROM mail_outbox m WHERE next_attempt_at <= ? AND " +
            sealedWith() +
            " ORDER BY turn, COALESCE((SELECT MAX(o.id) FROM mail_outbox o WHERE o.recipient = m.recipient), "
            "m.id) DESC, id LIMIT 1) "
            "AND next_attempt_at <= ? RETURNING id, sealed, created_at, attempts, expires_at, recipient",
        {leaseUntil, leaseUntil, now, keyFingerprint, now});
    if (rows.empty()) {
        return std::nullopt;
    }
    const auto& row = rows.front();
    if (!row.isNull(5)) {
        // The recipient's other mails (and this one, if it is tried again) wait for every
        // recipient not served since.
        connection_.execute(
            "UPDATE mail_outbox SET turn = (SELECT COALESCE(MAX(turn), 0) + 1 FROM mail_outbox) "
            "WHERE recipient = ?",
            {row.text(5)});
    }
    return QueuedMail{row.integer(0), row.text(1), row.integer(2), row.isNull(4) ? 0 : row.integer(4),
                      row.integer(3)};
}

void MailOutboxTable::remove(std::int64_t id) {
    connection_.execute("DELETE FROM mail_outbox WHERE id = ?", {id});
}

void MailOutboxTable::retryAt(std::int64_t id, std::int64_t at) {
    connection_.execute("UPDATE mail_outbox SET next_attempt_at = ?, sending_until = 0 WHERE id = ?",
                        {at, id});
}

void MailOutboxTable::putOff(std::int64_t id, std::int64_t at) {
    connection_.execute(
        "UPDATE mail_outbox SET attempts = attempts - 1, next_attempt_at = ?, sending_until = 0 "
        "WHERE id = ?",
        {at, id});
}

bool MailOutboxTable::busy(const std::string& keyFingerprint, std::int64_t now) {
    return !connection_
                .query("SELECT 1 FROM mail_outbox WHERE (next_attempt_at <= ? OR sending_until > ?) AND " +
                           sealedWith() + " LIMIT 1",
                       {now, now, keyFingerprint})
                .empty();
}

OutboxCounts MailOutboxTable::counts(const std::string& keyFingerprint) {
    const auto rows = connection_.query("SELECT COUNT(*), COALESCE(SUM(CASE WHEN " + sealedWith() +
                                            " THEN 0 ELSE 1 END), 0) FROM mail_outbox WHERE " + notDecoy(),
                                        {keyFingerprint, decoyKey});
    return OutboxCounts{rows.at(0).integer(0), rows.at(0).integer(1)};
}

std::string MailOutboxTable::sealedWith() {
    // Mails queued before keys were recorded carry none; whoever can open them sends them.
    return "(key_fingerprint = ? OR key_fingerprint IS NULL)";
}

std::string MailOutboxTable::notDecoy() {
    return "(key_fingerprint IS NULL OR key_fingerprint <> ?)";
}

} // namespace avilune::server
