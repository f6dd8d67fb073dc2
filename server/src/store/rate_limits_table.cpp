/*
 * Keeps fixed-window hit counters in rate_limits, one row per bucket holding its window start and
 * hit count. hit counts and returns the new total in one upsert, so concurrent instances share one
 * count; the other methods read, lower, reset or delete that row.
 */
#include "store/rate_limits_table.h"

namespace avilune::server {

std::int64_t RateLimitsTable::hit(const std::string& bucket, std::int64_t windowSeconds, std::int64_t now) {
    // A window that started at or before staleBefore is over. With a 60-second window and now
    // 1000, a window that started at 940 restarts, while one that started at 941 keeps counting.
    const auto staleBefore = now - windowSeconds;
    const auto rows = connection_.query(
        "INSERT INTO rate_limits (bucket, window_start, hits) VALUES (?, ?, 1) "
        "ON CONFLICT (bucket) DO UPDATE SET "
        "hits = CASE WHEN rate_limits.window_start <= ? THEN 1 ELSE rate_limits.hits + 1 END, "
        "window_start = CASE WHEN rate_limits.window_start <= ? THEN excluded.window_start "
        "ELSE rate_limits.window_start END "
        "RETURNING hits",
        {bucket, now, staleBefore, staleBefore});
    // RETURNING yields one row for both the insert and the update path, so at(0) is present.
    return rows.at(0).integer(0);
}

std::int64_t RateLimitsTable::current(const std::string& bucket, std::int64_t windowSeconds,
                                      std::int64_t now) {
    // Mirrors the staleness test in hit: an expired window reads as 0 even though its row still
    // exists.
    const auto rows = connection_.query("SELECT hits FROM rate_limits WHERE bucket = ? AND window_start > ?",
                                        {bucket, now - windowSeconds});
    return rows.empty() ? 0 : rows.front().integer(0);
}

void RateLimitsTable::giveBack(const std::string& bucket) {
    // hits > 0 keeps the count from going negative; a missing bucket is left untouched.
    connection_.execute("UPDATE rate_limits SET hits = hits - 1 WHERE bucket = ? AND hits > 0", {bucket});
}

void RateLimitsTable::restart(const std::string& bucket, std::int64_t now) {
    // Upserts a row with zero hits, so the bucket exists afterwards even if it had no row before.
    connection_.execute("INSERT INTO rate_limits (bucket, window_start, hits) VALUES (?, ?, 0) "
                        "ON CONFLICT (bucket) DO UPDATE SET window_start = excluded.window_start, hits = 0",
                        {bucket, now});
}

void RateLimitsTable::clear(const std::string& bucket) {
    connection_.execute("DELETE FROM rate_limits WHERE bucket = ?", {bucket});
}

std::int64_t RateLimitsTable::removeOlderThan(std::int64_t windowStart) {
    return connection_.execute("DELETE FROM rate_limits WHERE window_start < ?", {windowStart});
}

} // namespace avilune::server
