#pragma once

#include "http/http_exchange.h"
#include "http/route_table.h"

namespace avilune::server {

// Answers the request through the routes as a connection does. Never throws: whatever a
// handler lets escape, of any type, becomes a 500 answer and a log line, so one request
// cannot end a handler thread or the process.
HttpResponse answerRequest(const RouteTable& routes, HttpRequest& request, bool accessLog);

// The answer to a request refused before it reached a route (400, 413, 431, ...).
HttpResponse refusalAnswer(int status);

} // namespace avilune::server
