/*
 * Holds the bookkeeping behind ConnectionRegistry's admission and eviction rules under one mutex.
 * entries_ keeps each connection's state by id, perClient_ counts open connections per clientKey,
 * and answeredPerClient_ counts those between a whole request and its written answer. tryAdmit
 * adds an entry, attach links it to its connection, and waiting, answering and writing move it
 * between states. release and eviction both remove it through forget, which keeps both counters in
 * step. Eviction only picks and unregisters a victim; the caller closes it after the lock is
 * released.
 */
#include "http/connection_registry.h"

#include "http/client_address.h"

#include <algorithm>

namespace avilune::server {

std::optional<ConnectionRegistry::Admission>
ConnectionRegistry::tryAdmit(const std::string& peer, bool isTrustedProxy, Clock::time_point now) {
    // Keyed from the peer alone, so admission ignores X-Forwarded-For, and all of a proxy's
    // connections count under the proxy's own key.
    const auto client = clientKey(canonicalAddress(peer));
    std::lock_guard lock(mutex_);
    const auto found = perClient_.find(client);
    const auto held = found == perClient_.end() ? std::size_t{0} : found->second;
    // A trusted proxy skips the per-client cap but is still counted in perClient_.
    if (held >= maxPerClient_ && !isTrustedProxy) {
        return std::nullopt;
    }
    Admission admission;
    if (entries_.size() >= maxTotal_) {
        // For a proxy an empty name is passed. Unless that name is a key in perClient_, the
        // newcomer would hold one, so a connection of any client may qualify.
        admission.evicted = evictFor(isTrustedProxy ? std::string() : client, now);
        if (!admission.evicted) {
            return std::nullopt;
        }
    }
    // Ids only grow, so a released id is never handed out again.
    admission.id = nextId_++;
    // A new entry waits from now, is not yet linked to a connection until attach, and is not
    // answered.
    entries_.emplace(admission.id, Entry{client, isTrustedProxy, now, {}, false});
    ++perClient_[client];
    return admission;
}

bool ConnectionRegistry::closesBefore(const Entry& one, const Entry& other, Clock::time_point now) const {
    // Rank 0 is idle, 1 is an answer being written for at least minimumWait, and 2 is one only
    // just begun; a lower rank closes first.
    const auto rank = [this, now](const Entry& entry) {
        if (!entry.writing) {
            return 0;
        }
        return *entry.waitingSince + minimumWait_ <= now ? 1 : 2;
    };
    const auto oneRank = rank(one);
    const auto otherRank = rank(other);
    // Ties within a rank go to the earlier waitingSince. Both entries need one, and evictFor only
    // compares entries that have it.
    return oneRank != otherRank ? oneRank < otherRank : *one.waitingSince < *other.waitingSince;
}

std::shared_ptr<Evictable> ConnectionRegistry::evictFor(const std::string& client, Clock::time_point now) {
    // Example: a client holding 3 connections asks for a fourth, so it would hold 4.
    const auto newcomerWouldHold = [&] {
        const auto found = perClient_.find(client);
        return (found == perClient_.end() ? std::size_t{0} : found->second) + 1;
    }();
    // The biggest holder among the clients with a connection that may be closed, the
    // first to close of each client, and the longest-waiting one of a client no smaller
    // than the newcomer's would be that has waited long enough.
    std::map<std::string, std::map<Id, Entry>::iterator> firstOfClient;
    auto longest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        const auto& state = entry->second;
        // Skips connections whose request is being handled, those not yet attached, and those
        // already gone.
        if (!state.waitingSince || state.connection.expired()) {
            continue;
        }
        const auto holds = perClient_.at(state.client);
        // The fallback candidate is a connection that has waited minimumWait and belongs to a
        // trusted proxy or to a client holding at least as many as the newcomer would. Among
        // these, the one that closesBefore the others wins.
        if ((state.trustedProxy || holds >= newcomerWouldHold) && *state.waitingSince + minimumWait_ <= now &&
            (longest == entries_.end() || closesBefore(state, longest->second, now))) {
            longest = entry;
        }
        // Proxy connections can only be picked through the fallback, never as a biggest holder's
        // victim.
        if (state.trustedProxy) {
            continue;
        }
        // try_emplace keeps the first entry seen for a new client; a later one replaces it only if
        // it closes before it.
        auto& ofClient = firstOfClient.try_emplace(state.client, entry).first->second;
        if (closesBefore(state, ofClient->second, now)) {
            ofClient = entry;
        }
    }
    auto victim = entries_.end();
    std::size_t mostHeld = 0;
    for (const auto& [holder, entry] : firstOfClient) {
        const auto holds = perClient_.at(holder);
        // Ties in count go to the connection that closes first. On the first pass holds > 0
        // short-circuits the check, so victim is never end() when compared.
        if (holds > mostHeld || (holds == mostHeld && closesBefore(entry->second, victim->second, now))) {
            mostHeld = holds;
            victim = entry;
        }
    }
    // Example: the newcomer would hold 2 and the biggest holder has 5, so that holder's
    // first-to-close connection goes. If the biggest holds only 2, the fallback is used, and it
    // may be empty.
    if (mostHeld <= newcomerWouldHold) {
        victim = longest;
    }
    if (victim == entries_.end()) {
        return nullptr;
    }
    // Locked before forget erases the entry holding the weak_ptr; the returned shared_ptr is
    // evicted by the caller.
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

// A keep-alive connection that finished an answer stops counting toward its client's answered
// share here.
void ConnectionRegistry::waiting(Id id, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(id); entry != entries_.end()) {
        stopAnswering(entry->second);
        entry->second.waitingSince = now;
        entry->second.writing = false;
    }
}

bool ConnectionRegistry::answering(Id id) {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(id);
    if (entry == entries_.end()) {
        // An id no longer registered is let through.
        return true;
    }
    auto& state = entry->second;
    if (!state.answered) {
        // Example: maxTotal 100 with 4 clients holding connections gives a share of 25 each. With
        // 50 clients it would be 2, so minimumShare raises it to 8.
        const auto share = std::max(minimumShare, maxTotal_ / std::max<std::size_t>(1, perClient_.size()));
        auto& answered = answeredPerClient_[state.client];
        if (!state.trustedProxy && answered >= share) {
            return false;
        }
        ++answered;
        state.answered = true;
    }
    // Without waitingSince the connection counts as being handled, and evictFor skips it.
    state.waitingSince.reset();
    state.writing = false;
    return true;
}

void ConnectionRegistry::writing(Id id, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (const auto entry = entries_.find(id); entry != entries_.end()) {
        // waitingSince restarts here, so minimumWait for the writing rank counts from the start of
        // the write.
        entry->second.waitingSince = now;
        entry->second.writing = true;
    }
}

void ConnectionRegistry::stopAnswering(Entry& entry) {
    if (!entry.answered) {
        return;
    }
    entry.answered = false;
    const auto answered = answeredPerClient_.find(entry.client);
    // A count reaching zero is erased, so the map holds only clients with answered connections.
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
    // Erasing a client at zero also lowers the number of clients that answering divides the total
    // by.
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
