#pragma once

#include "http/http_exchange.h"
#include "http/http_server.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <memory>
#include <optional>

namespace avilune::server {

// One client connection: waits (idle timeout) for a request, reads it within the
// request deadline and the size limits, hands it to a handler thread and writes the
// answer; repeats while the client keeps the connection alive.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, HttpServerShared& shared, std::string peer);
    ~HttpConnection();

    void start();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    void waitForRequest();
    void readHeader();
    void onHeader(boost::beast::error_code error);
    void onBody(boost::beast::error_code error);
    void refuse(boost::beast::error_code error);
    void handle();
    void write(const HttpResponse& response, bool headOnly);
    void answerAndClose(int status);
    void close();

    boost::beast::tcp_stream stream_;
    HttpServerShared& shared_;
    std::string peer_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    boost::beast::http::response<boost::beast::http::string_body> answer_;
    bool keepAlive_ = false;
    bool counted_ = false;
};

} // namespace avilune::server
