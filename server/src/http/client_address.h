#pragma once

#include "core/ip_address.h"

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

} // namespace avilune::server
