#pragma once

#include "http/http_exchange.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

namespace avilune::server {

using WireAnswer = boost::beast::http::response<boost::beast::http::string_body>;

// The answer as it is written to the connection: HTTP/1.1, the route's headers and
// content type, Content-Length, and Connection as keepAlive says. A HEAD answer keeps
// the length of the GET answer but carries no body. Throws when a header cannot be
// represented (a name or value over 64 KiB).
WireAnswer wireAnswer(const HttpResponse& response, bool keepAlive, bool headOnly);

} // namespace avilune::server
