#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace avilune::server {

// A session token: 256 random bits as 64 hexadecimal digits.
std::string newSessionToken();

// What the database keeps of a token: its BLAKE2b-256 digest in hexadecimal.
std::string tokenDigest(std::string_view token);

// Six random decimal digits.
std::string newNumericCode();

// What the database keeps of a one-time code: a BLAKE2b MAC under the server key, so a
// copy of the database alone cannot be searched for the code; bound to its account and
// purpose so a digest cannot be reused elsewhere.
std::string codeDigest(const std::string& serverKey, std::string_view code, std::int64_t userId,
                       std::string_view purpose);

// What the database keeps to recognise the server key: a BLAKE2b MAC of a fixed text
// under the key, which tells whether two keys are the same and nothing about either.
std::string serverKeyFingerprint(const std::string& serverKey);

// A BLAKE2b MAC of the text under the server key, for names the database should not
// reveal.
std::string keyedDigest(const std::string& serverKey, std::string_view text);

// Compares two digests in constant time.
bool sameDigest(const std::string& a, const std::string& b);

} // namespace avilune::server
