/*
 * Makes random session tokens and six-digit codes with libsodium. Tokens, codes and other text
 * become hexadecimal BLAKE2b digests, keyed with the server key where the database must not be
 * searchable.
 */
#include "security/secrets.h"

#include "security/sodium_init.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace avilune::server {

namespace {

template <std::size_t N> std::string hex(const std::array<unsigned char, N>& bytes) {
    // One extra char for the NUL that sodium_bin2hex writes; the returned string leaves it out.
    std::array<char, N * 2 + 1> text{};
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    return std::string(text.data(), N * 2);
}

// An empty key gives unkeyed BLAKE2b, as tokenDigest uses. The output is crypto_generichash_BYTES
// long, giving 64 hex digits.
std::string digest(std::string_view text, std::string_view key = {}) {
    std::array<unsigned char, crypto_generichash_BYTES> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return hex(out);
}

} // namespace

std::string newSessionToken() {
    ensureSodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return hex(bytes);
}

std::string tokenDigest(std::string_view token) {
    return digest(token);
}

std::string newNumericCode() {
    ensureSodium();
    std::array<char, 8> text{};
    // randombytes_uniform gives 0 to 999999 without modulo bias, and %06u pads with zeros, so 42
    // becomes 000042.
    std::snprintf(text.data(), text.size(), "%06u", static_cast<unsigned>(randombytes_uniform(1'000'000)));
    return std::string(text.data(), 6);
}

std::string codeDigest(const std::string& serverKey, std::string_view code, std::int64_t userId,
                       std::string_view purpose) {
    // libsodium accepts keys only within this range; the 32-byte server key fits.
    if (serverKey.size() < crypto_generichash_KEYBYTES_MIN ||
        serverKey.size() > crypto_generichash_KEYBYTES_MAX) {
        throw std::invalid_argument("server key of the wrong length");
    }
    // The MAC covers purpose, account and code joined by colons: purpose p, user 17 and code
    // 004213 give p:17:004213.
    return digest(std::string(purpose) + ":" + std::to_string(userId) + ":" + std::string(code), serverKey);
}

std::string keyedDigest(const std::string& serverKey, std::string_view text) {
    if (serverKey.size() < crypto_generichash_KEYBYTES_MIN ||
        serverKey.size() > crypto_generichash_KEYBYTES_MAX) {
        throw std::invalid_argument("server key of the wrong length");
    }
    return digest(text, serverKey);
}

std::string serverKeyFingerprint(const std::string& serverKey) {
    if (serverKey.size() < crypto_generichash_KEYBYTES_MIN ||
        serverKey.size() > crypto_generichash_KEYBYTES_MAX) {
        throw std::invalid_argument("server key of the wrong length");
    }
    return digest("avilune server key fingerprint", serverKey);
}

bool sameDigest(const std::string& a, const std::string& b) {
    // Different lengths return false at once; only contents of equal length are compared in
    // constant time.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace avilune::server
