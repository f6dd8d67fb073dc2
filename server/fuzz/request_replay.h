#pragma once

#include "config/settings.h"
#include "http/route_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace avilune::server::fuzzing {

// What became of the bytes one connection received.
struct ReplayResult {
    // The status of each answer written, in order.
    std::vector<int> statuses;
    // The server would close the connection (a refusal or a request without keep-alive)
    // rather than wait for more.
    bool closed = false;
    // Answer texts, each as it would go on the wire.
    std::vector<std::string> answers;
};

// Feeds the bytes to the request path as one connection from peer receives them, in
// pieces of pieceBytes (0: all at once): the reader with the server's limits, the
// client address, the routes, and each answer's wire form. Never throws for any input;
// an answer the connection could not write ends the replay as it would end the
// connection.
ReplayResult replayConnection(const Settings& settings, const RouteTable& routes, std::string_view bytes,
                              std::size_t pieceBytes, const std::string& peer = "192.0.2.1");

// What is wrong with the result, if anything: a status outside 100-599, a 500 (a handler
// failed in a way nobody foresaw), an answer without its status line or whose
// Content-Length does not match its body.
std::optional<std::string> brokenPromise(const ReplayResult& result);

} // namespace avilune::server::fuzzing
