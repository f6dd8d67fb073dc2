#pragma once

#include <httplib.h>

#include <optional>
#include <string>

namespace avilune::server {

// The Authorization header's value, when the request has one.
inline std::optional<std::string> authorizationOf(const httplib::Request& request) {
    if (!request.has_header("Authorization")) {
        return std::nullopt;
    }
    return request.get_header_value("Authorization");
}

} // namespace avilune::server
