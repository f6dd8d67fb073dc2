#pragma once

#include "db/connection.h"

#include <optional>
#include <string>

namespace avilune::server {

// What a one-time code proves once entered.
enum class CodePurpose { verifyEmail, resetPassword };

struct StoredCode {
    std::string codeHash;
    std::int64_t tries = 0;
    std::int64_t expiresAt = 0;
};

// At most one live code per account and purpose; a new code replaces the old one.
class CodesTable {
public:
    explicit CodesTable(Connection& connection) : connection_(connection) {}

    void replace(std::int64_t userId, CodePurpose purpose, const std::string& codeHash,
                 std::int64_t createdAt, std::int64_t expiresAt);
    std::optional<StoredCode> find(std::int64_t userId, CodePurpose purpose);
    // Counts one try if fewer than maxTries were made, in one statement so that
    // parallel guesses cannot exceed the limit. Empty when no try is left.
    std::optional<StoredCode> takeTry(std::int64_t userId, CodePurpose purpose, std::int64_t maxTries);
    // Consumes the code if it is still the one whose hash is given.
    bool consume(std::int64_t userId, CodePurpose purpose, const std::string& codeHash);
    std::int64_t removeExpired(std::int64_t now);

private:
    Connection& connection_;
};

std::string purposeName(CodePurpose purpose);

} // namespace avilune::server
