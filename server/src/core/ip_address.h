#pragma once

#include <string>

namespace avilune::server {

// The canonical text of an IPv4 or IPv6 address (IPv4-mapped IPv6 as IPv4); empty when
// the text is not an address.
std::string canonicalAddress(const std::string& text);

// What every per-client limit counts against: an IPv4 address itself, an IPv6 address
// by its /64 network ("2001:db8:1:2::/64"), since one host usually holds a whole /64
// and could otherwise take a fresh address for every guess. Text that is no address
// stays as it is.
std::string clientKey(const std::string& address);

} // namespace avilune::server
