/*
 * Runs Argon2id hashing and verification from libsodium on the WorkerPool. Each call holds a
 * reserved place, taken either by the caller through reserveSlot or by the one-argument overloads,
 * and waits for a worker's result. The constructor checks the cost against libsodium's minimums
 * and keeps a decoy hash of a random password for verifyNothing.
 */
#include "security/password_hasher.h"

#include "core/api_error.h"
#include "security/sodium_init.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>

namespace avilune::server {

namespace {

// Zero means one thread per hardware thread; hardware_concurrency may report 0, hence at least 1.
std::size_t threadCount(std::size_t configured) {
    if (configured > 0) {
        return configured;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

PasswordHasher::Slot PasswordHasher::reserveSlot() {
    try {
        return workers_.reserve();
    } catch (const WorkerPool::Busy&) {
        // The pool's Busy reaches the client as a 503.
        throw ApiError::unavailable("The server is busy. Try again in a moment.");
    }
}

PasswordHasher::PasswordHasher(Argon2Cost cost, std::size_t threads, std::size_t maxWaiting)
    : cost_(cost), workers_(threadCount(threads), maxWaiting) {
    ensureSodium();
    if (cost_.operations < crypto_pwhash_OPSLIMIT_MIN ||
        cost_.memoryKib * 1024 < crypto_pwhash_MEMLIMIT_MIN) {
        throw std::runtime_error("Argon2id cost below libsodium's minimum");
    }
    std::array<unsigned char, 16> decoyPassword{};
    randombytes_buf(decoyPassword.data(), decoyPassword.size());
    decoyHash_ =
        hash(std::string_view(reinterpret_cast<const char*>(decoyPassword.data()), decoyPassword.size()));
}

std::string PasswordHasher::hash(std::string_view password) {
    return hash(reserveSlot(), password);
}

std::string PasswordHasher::hash(Slot slot, std::string_view password) {
    return workers_.run(std::move(slot), [this, password] {
        // crypto_pwhash_str writes a NUL-terminated string into this buffer; the resize cuts it at
        // the first NUL.
        std::string out(crypto_pwhash_STRBYTES, '\0');
        if (crypto_pwhash_str(out.data(), password.data(), password.size(), cost_.operations,
                              cost_.memoryKib * 1024) != 0) {
            throw std::runtime_error("Argon2id hashing ran out of memory");
        }
        out.resize(out.find('\0'));
        return out;
    });
}

bool PasswordHasher::verify(const std::string& storedHash, std::string_view password) {
    return verify(reserveSlot(), storedHash, password);
}

bool PasswordHasher::verify(Slot slot, const std::string& storedHash, std::string_view password) {
    return workers_.run(std::move(slot), [&] {
        return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
    });
}

bool PasswordHasher::needsRehash(const std::string& storedHash) const {
    return crypto_pwhash_str_needs_rehash(storedHash.c_str(), cost_.operations, cost_.memoryKib * 1024) != 0;
}

void PasswordHasher::verifyNothing(Slot slot, std::string_view password) {
    // The decoy was hashed with the current cost, so checking against it spends about the time of
    // a real verification.
    verify(std::move(slot), decoyHash_, password);
}

} // namespace avilune::server
