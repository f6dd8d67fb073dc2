#pragma once

#include "http/http_server_shared.h"
#include "http/request_reader.h"
#include "http/wire_answer.h"

#include <boost/beast/core/tcp_stream.hpp>

#include <memory>

namespace avilune::server {

// One client connection: waits (idle timeout) for a request, reads it within the
// request deadline and the size limits, hands it to a handler thread and writes the
// answer; repeats while the client keeps the connection alive. Whatever goes wrong in
// one of its steps closes this connection only.
class HttpConnection : public std::enable_shared_from_this<HttpConnection>, public Evictable {
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, HttpServerShared& shared, std::string peer,
                   ConnectionRegistry::Id id);
    ~HttpConnection() override;

    void start();
    // Closes the connection to make room for another; see ConnectionRegistry.
    void evict() override;

private:
    void waitForRequest();
    void readRequest();
    void continueRequest();
    void handle();
    void write(const HttpResponse& response, bool headOnly);
    void answerAndClose(int status);
    void close();
    // Runs one step; an exception escaping it is logged and closes the connection.
    template <typename Step> void guarded(Step step);

    boost::beast::tcp_stream stream_;
    HttpServerShared& shared_;
    std::string peer_;
    ConnectionRegistry::Id id_;
    RequestReader reader_;
    WireAnswer answer_;
    bool keepAlive_ = false;
    bool counted_ = false;
};

} // namespace avilune::server
