#include "http/connection_registry.h"

#include "http/client_address.h"

namespace avilune::server {

bool ConnectionRegistry::tryAdmit(const std::string& peer, bool isTrustedProxy) {
    const auto address = clientKey(canonicalAddress(peer));
    std::lock_guard lock(mutex_);
    auto& count = perAddress_[address];
    if (total_ >= maxTotal_ || (count >= maxPerAddress_ && !isTrustedProxy)) {
        if (count == 0) {
            perAddress_.erase(address);
        }
        return false;
    }
    ++count;
    ++total_;
    return true;
}

void ConnectionRegistry::release(const std::string& peer) {
    const auto address = clientKey(canonicalAddress(peer));
    std::lock_guard lock(mutex_);
    const auto found = perAddress_.find(address);
    if (found == perAddress_.end()) {
        return;
    }
    --total_;
    if (--found->second == 0) {
        perAddress_.erase(found);
    }
}

std::size_t ConnectionRegistry::open() const {
    std::lock_guard lock(mutex_);
    return total_;
}

} // namespace avilune::server
