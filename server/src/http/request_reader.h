#pragma once

#include "config/settings.h"
#include "http/http_exchange.h"
#include "http/request_parser.h"

#include <boost/beast/core/flat_buffer.hpp>

#include <optional>
#include <string>
#include <utility>

namespace avilune::server {

// Reads the requests of one connection from the bytes it receives, one after the other
// (keep-alive, pipelined), within the size limits. It holds at most max_header_bytes of
// unparsed input: more is needed only for a header, chunk line or trailer section over
// that limit, which is refused. Knows nothing of sockets, so the connection and the fuzz
// target read requests with the same code.
class RequestReader {
public:
    enum class State { needMore, complete, refused };

    explicit RequestReader(const Settings& settings);

    // Where received bytes go: prepare at most room() bytes, receive, commit.
    boost::beast::flat_buffer& buffer() { return buffer_; }
    std::size_t room() const { return buffer_.max_size() - buffer_.size(); }

    // Starts on the next request; bytes received after the previous one stay.
    void start();
    // Parses what the buffer holds.
    State parse();

    // After refused: the status to answer (400, 413, 414 or 431).
    int refusal() const { return refusal_; }
    // After complete: the request, path and query decoded (clientAddress left empty).
    HttpRequest takeRequest();
    bool keepAlive() const { return keepAlive_; }
    // True once per request whose header asked "Expect: 100-continue" while its body is
    // still to come: the client waits for an interim 100 answer before sending it.
    bool takeContinueWanted() { return std::exchange(continueWanted_, false); }
    // The request target as received so far, for the log.
    std::string target() const { return parser_ ? parser_->target() : std::string(); }

private:
    State refuse(int status);
    State finish();

    RequestLimits limits_;
    boost::beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    HttpRequest request_;
    bool keepAlive_ = false;
    bool continueWanted_ = false;
    bool continueChecked_ = false;
    int refusal_ = 0;
};

} // namespace avilune::server
