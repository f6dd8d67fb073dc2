#pragma once

#include "config/settings.h"
#include "security/worker_pool.h"

#include <string>
#include <string_view>

namespace avilune::server {

// Argon2id through libsodium. Hashing runs on its own worker threads so that at most
// that many hashes compete for the processor, whatever the number of sign-ins waiting.
// When maxWaiting hashes already queue, a further one is refused with ApiError 503.
class PasswordHasher {
public:
    using Slot = WorkerPool::Reservation;

    PasswordHasher(Argon2Cost cost, std::size_t threads, std::size_t maxWaiting);

    // A place for one hash, taken before anything is counted against the caller, so
    // that a busy server (ApiError 503) uses up no attempt or code try.
    Slot reserveSlot();

    std::string hash(std::string_view password);
    std::string hash(Slot slot, std::string_view password);
    bool verify(const std::string& storedHash, std::string_view password);
    bool verify(Slot slot, const std::string& storedHash, std::string_view password);
    // True when the stored hash was made with other cost settings than the current ones.
    bool needsRehash(const std::string& storedHash) const;
    // Spends the time of one verification, so an unknown address answers no faster
    // than a wrong password.
    void verifyNothing(Slot slot, std::string_view password);

private:
    Argon2Cost cost_;
    WorkerPool workers_;
    std::string decoyHash_;
};

} // namespace avilune::server
