#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace avilune::server {

// Which client a request counts against. The connection's peer, unless that peer is
// one of the trusted proxies: then the nearest address in X-Forwarded-For that is not
// itself a trusted proxy, read from the right, since only the proxies' own entries can
// be believed and a client may put anything at the front. The client is named by its
// clientKey().
class ClientAddressResolver {
public:
    explicit ClientAddressResolver(const std::vector<std::string>& trustedProxies);

    std::string resolve(const std::string& peer, const std::optional<std::string>& forwardedFor) const;
    bool isTrustedProxy(const std::string& peer) const;

private:
    std::string clientAddress(const std::string& peer, const std::optional<std::string>& forwardedFor) const;

    std::set<std::string> trusted_;
};

// The canonical text of an IPv4 or IPv6 address (IPv4-mapped IPv6 as IPv4); empty when
// the text is not an address.
std::string canonicalAddress(const std::string& text);

// What every per-client limit counts against: an IPv4 address itself, an IPv6 address
// by its /64 network ("2001:db8:1:2::/64"), since one host usually holds a whole /64
// and could otherwise take a fresh address for every guess. Text that is no address
// stays as it is.
std::string clientKey(const std::string& address);

} // namespace avilune::server
