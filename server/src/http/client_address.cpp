#include "http/client_address.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>

namespace avilune::server {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::string canonicalAddress(const std::string& text) {
    boost::system::error_code error;
    auto address = boost::asio::ip::make_address(trimmed(text), error);
    if (error) {
        return {};
    }
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

std::string clientKey(const std::string& address) {
    boost::system::error_code error;
    const auto parsed = boost::asio::ip::make_address(address, error);
    if (error || !parsed.is_v6()) {
        return address;
    }
    auto bytes = parsed.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::make_address_v6(bytes).to_string() + "/64";
}

ClientAddressResolver::ClientAddressResolver(const std::vector<std::string>& trustedProxies) {
    for (const auto& proxy : trustedProxies) {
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
    return client;
}

} // namespace avilune::server
