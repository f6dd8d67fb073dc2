/*
 * Decides which address a request counts against, trusting X-Forwarded-For only when the direct
 * peer is a configured proxy. Peers, proxies and header entries are all compared in
 * canonicalAddress form, so different spellings of one address match.
 */
#include "http/client_address.h"

#include "core/ip_address.h"

namespace avilune::server {

ClientAddressResolver::ClientAddressResolver(const std::vector<std::string>& trustedProxies) {
    for (const auto& proxy : trustedProxies) {
        // Stored in canonical form so that later lookups compare like with like.
        trusted_.insert(canonicalAddress(proxy));
    }
}

bool ClientAddressResolver::isTrustedProxy(const std::string& peer) const {
    return trusted_.contains(canonicalAddress(peer));
}

std::string ClientAddressResolver::resolve(const std::string& peer,
                                           const std::optional<std::string>& forwardedFor) const {
    return clientKey(clientAddress(peer, forwardedFor));
}

std::string ClientAddressResolver::clientAddress(const std::string& peer,
                                                 const std::optional<std::string>& forwardedFor) const {
    auto client = canonicalAddress(peer);
    if (!forwardedFor || !trusted_.contains(client)) {
        return client;
    }
    // Walks the header from its right end. Example: the peer is trusted and the header is "A, B"
    // with B also trusted: B is read first, and because it is trusted the walk goes on to A, which
    // is returned.
    auto rest = *forwardedFor;
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const auto entry = canonicalAddress(comma == std::string::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string::npos ? std::string() : rest.substr(0, comma);
        if (entry.empty()) {
            // Garbage where a proxy should have written an address: trust nothing further.
            return client;
        }
        client = entry;
        if (!trusted_.contains(entry)) {
            return client;
        }
    }
    // Every entry was a trusted proxy, so the leftmost one read is the result.
    return client;
}

} // namespace avilune::server
