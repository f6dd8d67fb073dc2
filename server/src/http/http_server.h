#pragma once

#include "config/settings.h"
#include "http/http_server_shared.h"
#include "http/route_table.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <memory>

namespace avilune::server {

// The HTTP front, event-driven: a few I/O threads read and write every connection, and
// the route handlers (which may wait for the database or for password hashing) run on
// settings.httpThreads handler threads, so an open or slow connection holds no thread.
// Limits: header bytes and count, body bytes whatever the transfer coding, a deadline
// for receiving each request and sending its answer, an idle keep-alive timeout, and
// connection caps in total and per client address.
class HttpServer {
public:
    HttpServer(const Settings& settings, const RouteTable& routes);
    ~HttpServer();

    // Binds the listening socket and returns the port (useful with port 0). Throws
    // std::runtime_error when the address cannot be bound.
    int bind();
    // Serves until stop(); returns false if serving failed.
    bool serve();
    // Stops accepting, lets the requests in progress finish (within the request
    // deadline), then closes every connection.
    void stop();

private:
    void accept();
    void admit(boost::asio::ip::tcp::socket socket);
    // Runs the I/O loop on the calling thread until stop().
    void run();

    // Destroyed in reverse: the handler threads finish first, then connections still
    // queued in the I/O context go, while the shared state they release into remains.
    Settings settings_;
    std::unique_ptr<HttpServerShared> shared_;
    boost::asio::io_context io_;
    boost::asio::thread_pool handlers_;
    boost::asio::ip::tcp::acceptor acceptor_;
};

} // namespace avilune::server
