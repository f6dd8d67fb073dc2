#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace avilune::server {

// A connection the registry may close to make room for another.
class Evictable {
public:
    virtual ~Evictable() = default;
    // Closes the connection soon, from any thread.
    virtual void evict() = 0;
};

// Counts open connections in total and per client (see clientKey), so that neither many
// clients nor one greedy client can take up every socket the server may hold. When the
// total is reached, a connection that has not yet delivered a whole request makes room
// for the newcomer, so slow clients cannot lock out one that sends whole requests: one of
// the client holding the most connections, if that client holds more than the
// newcomer's would; otherwise the longest-waiting one that has waited at least
// minimumWait, of a client holding at least as many as the newcomer's would. So a
// client re-dialling many connections makes room only among its own kind, never by
// closing the one idle keep-alive connection of a patient client. Of a client's
// connections, an idle one goes first (longest-waiting first), then an answer being
// written for minimumWait or more, and an answer only just begun only when nothing else
// can go. A connection whose answer is being written counts as waiting (a client that
// does not read its answers holds it); one whose request is being handled is never
// closed. A client may have only a fair share of the
// connections being handled and written at once: the total divided by the clients
// holding connections, at least minimumShare.
class ConnectionRegistry {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    struct Admission {
        Id id = 0;
        // Closed to make room; the caller evicts it once the registry's lock is released.
        std::shared_ptr<Evictable> evicted;
    };

    static constexpr std::size_t minimumShare = 8;

    ConnectionRegistry(std::size_t maxTotal, std::size_t maxPerClient,
                       Clock::duration minimumWait = std::chrono::seconds(1))
        : maxTotal_(maxTotal), maxPerClient_(maxPerClient), minimumWait_(minimumWait) {}

    // Empty when the client's cap is reached or no room can be made. The new connection
    // counts as waiting for its first request until release(). A trusted proxy carries
    // many clients, so only the total cap applies to it and it is not held to a share.
    std::optional<Admission> tryAdmit(const std::string& peer, bool isTrustedProxy = false,
                                      Clock::time_point now = Clock::now());
    // The connection that may be evicted for this admission.
    void attach(Id id, std::weak_ptr<Evictable> connection);
    // The connection waits for (the rest of) a request from now on.
    void waiting(Id id, Clock::time_point now = Clock::now());
    // The connection has a whole request and is to be answered; false (and nothing
    // changed) when its client already has its fair share of connections being answered.
    bool answering(Id id);
    // The connection's answer is being written: evictable like a waiting one.
    void writing(Id id, Clock::time_point now = Clock::now());
    // A connection already evicted is no error.
    void release(Id id);
    std::size_t open() const;

private:
    struct Entry {
        std::string client;
        bool trustedProxy = false;
        // Empty while the connection's request is being handled.
        std::optional<Clock::time_point> waitingSince;
        std::weak_ptr<Evictable> connection;
        // From its whole request until its answer is written.
        bool answered = false;
        // Its answer is being written (since waitingSince).
        bool writing = false;
    };
    // Which of two connections that may be closed goes first: idle before an answer
    // being written long, before one only just begun; then the longest-waiting.
    bool closesBefore(const Entry& one, const Entry& other, Clock::time_point now) const;

    // Removes and returns the connection that makes room for a newcomer of the client.
    std::shared_ptr<Evictable> evictFor(const std::string& client, Clock::time_point now);
    void forget(std::map<Id, Entry>::iterator entry);
    void stopAnswering(Entry& entry);

    std::size_t maxTotal_;
    std::size_t maxPerClient_;
    Clock::duration minimumWait_;
    Id nextId_ = 1;
    std::map<Id, Entry> entries_;
    std::map<std::string, std::size_t> perClient_;
    std::map<std::string, std::size_t> answeredPerClient_;
    mutable std::mutex mutex_;
};

} // namespace avilune::server
