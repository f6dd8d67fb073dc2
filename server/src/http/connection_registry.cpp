#include "http/connection_registry.h"

#include "http/client_address.h"

#include <algorithm>

namespace avilune::server {

std::optional<ConnectionRegistry::Admission>
ConnectionRegistry::tryAdmit(const std::string& peer, bool isTrustedProxy, Clock::time_point now) {
    const auto client = clientKey(canonicalAddress(peer));
    std::lock_guard lock(mutex_);
    const auto found = perClient_.find(client);
    const auto held = found == perClient_.end() ? std::size_t{0} : found->second;
    if (held >= maxPerClient_ && !isTrustedProxy) {
        return std::nullopt;
    }
    Admission admission;
    if (entries_.size() >= maxTotal_) {
        admission.evicted = evictFor(isTrustedProxy ? std::string() : client, now);
        if (!admission.evicted) {
            return std::nullopt;
        }
    }
    admission.id = nextId_++;
    entries_.emplace(admission.id, Entry{client, isTrustedProxy, now, {}, false});
    ++perClient_[client];
    return admission;
}

std::shared_ptr<Evictable> ConnectionRegistry::evictFor(const std::string& client, Clock::time_point now) {
    const auto newcomerHolds = [&] {
        const auto found = perClient_.find(client);
        return found == perClient_.end() ? std::size_t{0} : found->second;
    }();
    // The biggest holder among the clients with a connection that may be closed, and
    // the longest-waiting such connection of each client and overall.
    std::map<std::string, std::map<Id, Entry>::iterator> longestOfClient;
    auto longest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (!entry->second.waitingSince || entry->second.connection.expired()) {
            continue;
        }
        const auto since = *entry->second.waitingSince;
        if (longest == entries_.end() || since < *longest->second.waitingSince) {
            longest = entry;
        }
        if (entry->second.trustedProxy) {
            continue;
        }
        auto& ofClient = longestOfClient.try_emplace(entry->second.client, entry).first->second;
        if (since < *ofClient->second.waitingSince) {
            ofClient = entry;
        }
    }
    auto victim = entries_.end();
    std::size_t mostHeld = 0;
    for (const auto& [holder, entry] : longestOfClient) {
        const auto holds = perClient_.at(holder);
        if (holds > mostHeld) {
            mostHeld = holds;
            victim = entry;
        }
    }
    if (mostHeld <= newcomerHolds + 1) {
        victim = longest != entries_.end() && *longest->second.waitingSince + minimumWait_ <= now
                     ? longest
                     : entries_.end();
    }
    if (victim == entries_.end()) {
        return nullptr;
    }
    auto evicted = victim->second.connection.lock();
    forget(victim);
    return evicted;
}

void ConnectionRegistry::attach(Id id, std::weak_ptr<Evictable> connection) {
    std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(id); entry != entries_.end()) {
        entry->second.connection = std::move(connection);
    }
}

void ConnectionRegistry::waiting(Id id, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(id); entry != entries_.end()) {
        stopAnswering(entry->second);
        entry->second.waitingSince = now;
    }
}

bool ConnectionRegistry::answering(Id id) {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(id);
    if (entry == entries_.end()) {
        return true;
    }
    auto& state = entry->second;
    if (!state.answered) {
        const auto share = std::max(minimumShare, maxTotal_ / std::max<std::size_t>(1, perClient_.size()));
        auto& answered = answeredPerClient_[state.client];
        if (!state.trustedProxy && answered >= share) {
            return false;
        }
        ++answered;
        state.answered = true;
    }
    state.waitingSince.reset();
    return true;
}

void ConnectionRegistry::writing(Id id, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(id); entry != entries_.end()) {
        entry->second.waitingSince = now;
    }
}

void ConnectionRegistry::stopAnswering(Entry& entry) {
    if (!entry.answered) {
        return;
    }
    entry.answered = false;
    const auto answered = answeredPerClient_.find(entry.client);
    if (answered != answeredPerClient_.end() && --answered->second == 0) {
        answeredPerClient_.erase(answered);
    }
}

void ConnectionRegistry::release(Id id) {
    std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(id); entry != entries_.end()) {
        forget(entry);
    }
}

void ConnectionRegistry::forget(std::map<Id, Entry>::iterator entry) {
    stopAnswering(entry->second);
    const auto held = perClient_.find(entry->second.client);
    if (--held->second == 0) {
        perClient_.erase(held);
    }
    entries_.erase(entry);
}

std::size_t ConnectionRegistry::open() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace avilune::server
