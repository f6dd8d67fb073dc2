#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace avilune::server {

// Counts open connections in total and per client address, so that neither many
// clients nor one greedy client can take up every socket the server may hold.
class ConnectionRegistry {
public:
    ConnectionRegistry(std::size_t maxTotal, std::size_t maxPerAddress)
        : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}

    // False when either cap is reached; otherwise the connection counts until release().
    // A client is its peer address's clientKey() (IPv6 by /64). A trusted proxy carries
    // many clients, so only the total cap applies to it.
    bool tryAdmit(const std::string& peer, bool isTrustedProxy = false);
    void release(const std::string& peer);
    std::size_t open() const;

private:
    std::size_t maxTotal_;
    std::size_t maxPerAddress_;
    std::size_t total_ = 0;
    std::map<std::string, std::size_t> perAddress_;
    mutable std::mutex mutex_;
};

} // namespace avilune::server
