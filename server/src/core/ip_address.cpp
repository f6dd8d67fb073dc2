/*
 * Normalizes textual IP addresses with Boost.Asio and derives per-client keys, grouping IPv6 hosts
 * by their /64 prefix.
 */
#include "core/ip_address.h"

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
    // The low 64 bits are zeroed, so 2001:db8::1 and 2001:db8::2 both give "2001:db8::/64"; IPv4
    // and unparsable text come back unchanged.
    auto bytes = parsed.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::make_address_v6(bytes).to_string() + "/64";
}

} // namespace avilune::server
