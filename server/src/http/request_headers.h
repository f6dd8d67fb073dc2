#pragma once

#include "http/http_exchange.h"

#include <optional>
#include <string>

namespace avilune::server {

// The Authorization header's value, when the request has one.
inline std::optional<std::string> authorizationOf(const HttpRequest& request) {
    return request.header("authorization");
}

} // namespace avilune::server
