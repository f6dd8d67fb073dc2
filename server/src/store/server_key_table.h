#pragma once

#include "db/connection.h"

#include <optional>
#include <string>

namespace avilune::server {

// The fingerprint of the server key the database belongs to (one row at most): every
// instance on the database must hold that key, or it could open neither the codes nor
// the queued mails the others write.
class ServerKeyTable {
public:
    explicit ServerKeyTable(Connection& connection) : connection_(connection) {}

    std::optional<std::string> recorded();
    // Records the fingerprint unless one is recorded already; returns the one that is.
    std::string recordIfNone(const std::string& fingerprint, std::int64_t now);
    // Records the fingerprint of a key replaced on purpose.
    void replace(const std::string& fingerprint, std::int64_t now);

private:
    Connection& connection_;
};

} // namespace avilune::server
