/*
 * Holds a single row, id 1, in server_key with a fingerprint and the time it was recorded.
 * recordIfNone and replace both write that row; recordIfNone keeps an existing fingerprint and
 * replace overwrites it.
 */
#include "store/server_key_table.h"

namespace avilune::server {

std::optional<std::string> ServerKeyTable::recorded() {
    const auto rows = connection_.query("SELECT fingerprint FROM server_key WHERE id = 1");
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front().text(0);
}

std::string ServerKeyTable::recordIfNone(const std::string& fingerprint, std::int64_t now) {
    // Instances starting together on a new database: the first insert wins.
    connection_.execute("INSERT INTO server_key (id, fingerprint, recorded_at) VALUES (1, ?, ?) "
                        "ON CONFLICT (id) DO NOTHING",
                        {fingerprint, now});
    // Rereads the row, so a fingerprint recorded earlier or by another instance is returned rather
    // than the one passed in.
    return recorded().value_or(fingerprint);
}

void ServerKeyTable::replace(const std::string& fingerprint, std::int64_t now) {
    // Overwrites unconditionally, unlike recordIfNone.
    connection_.execute("INSERT INTO server_key (id, fingerprint, recorded_at) VALUES (1, ?, ?) "
                        "ON CONFLICT (id) DO UPDATE SET fingerprint = excluded.fingerprint, "
                        "recorded_at = excluded.recorded_at",
                        {fingerprint, now});
}

} // namespace avilune::server
