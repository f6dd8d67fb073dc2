#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace avilune::server {

// Which address a request counts against. The connection's peer, unless that peer is
// one of the trusted proxies: then the nearest address in X-Forwarded-For that is not
// itself a trusted proxy, read from the right, since only the proxies' own entries can
// be believed and a client may put anything at the front.
class ClientAddressResolver {
public:
    explicit ClientAddressResolver(const std::vector<std::string>& trustedProxies);

    std::string resolve(const std::string& peer, const std::optional<std::string>& forwardedFor) const;
    bool isTrustedProxy(const std::string& peer) const;

private:
    std::set<std::string> trusted_;
};

// The canonical text of an IPv4 or IPv6 address (IPv4-mapped IPv6 as IPv4); empty when
// the text is not an address.
std::string canonicalAddress(const std::string& text);

} // namespace avilune::server
