/*
 * Accepts TCP connections for the HTTP front and runs the I/O loop that serves them. bind() opens
 * the listening socket and must run before serve(). serve() starts an accept chain that re-arms
 * itself after every connection and runs io_ on ioThreads threads, the caller included. Each
 * accepted socket goes through admit(), which asks the shared ConnectionRegistry for a slot:
 * admitted sockets become HttpConnections on the shared state, and refused ones get a fixed 503
 * and are shut down. stop() closes the acceptor on an I/O thread, waits up to the request deadline
 * for requestsInProgress to reach zero, then stops the loop.
 */
#include "http/http_server.h"

#include "core/log.h"
#include "http/http_connection.h"
#include "http/json_answer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace avilune::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

constexpr int listenBacklog = 1024;

// Answered without reading the request when a connection cap is reached; the client
// may try again once connections are free.
const std::string& tooManyConnections() {
    // Both strings are built once, on first use, and function-local statics are initialized safely
    // even when several I/O threads refuse at the same moment; Content-Length is taken from the
    // body, so header and body cannot disagree.
    static const std::string body =
        R"({"success":false,"error":"Too many connections. Try again in a moment."})";
    static const std::string answer = "HTTP/1.1 503 Service Unavailable\r\n"
                                      "Content-Type: application/json; charset=utf-8\r\n"
                                      "Retry-After: 1\r\nConnection: close\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body;
    return answer;
}

} // namespace

// shared_ refers to the member settings_, not the parameter, so it stays valid after the caller's
// Settings goes. It also stores a reference to handlers_, which is constructed after it (members
// initialize in declaration order), so nothing may use the pool during this constructor.
HttpServer::HttpServer(const Settings& settings, const RouteTable& routes)
    : settings_(settings),
      shared_(new HttpServerShared{
          settings_, routes, ConnectionRegistry(settings.maxConnections, settings.maxConnectionsPerClient),
          ClientAddressResolver(settings.trustedProxies), handlers_}),
      handlers_(settings.httpThreads), acceptor_(io_) {}

// Waits for handler work already queued before the members are destroyed in reverse order.
HttpServer::~HttpServer() {
    handlers_.join();
}

// Each step runs only when the one before succeeded, so the exception names the first failure.
int HttpServer::bind() {
    boost::system::error_code error;
    const auto address = asio::ip::make_address(settings_.listenAddress, error);
    if (!error) {
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(settings_.port));
        acceptor_.open(endpoint.protocol(), error);
        if (!error) {
            // Only SO_REUSEADDR: SO_REUSEPORT would let a second server silently share the port.
            acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
            acceptor_.bind(endpoint, error);
        }
        if (!error) {
            acceptor_.listen(listenBacklog, error);
        }
    }
    if (error) {
        throw std::runtime_error("Cannot listen on " + settings_.listenAddress + ":" +
                                 std::to_string(settings_.port) + ": " + error.message());
    }
    // With port 0 the system picks a free port, and this returns the one it chose.
    return acceptor_.local_endpoint().port();
}

// Only one accept is outstanding at a time, and each callback re-arms it. Every socket gets its
// own strand, so that connection's handlers never run at once on two I/O threads.
void HttpServer::accept() {
    acceptor_.async_accept(
        asio::make_strand(io_), [this](boost::system::error_code error, tcp::socket socket) {
            // After stop() closes the acceptor, the pending accept ends with operation_aborted,
            // and the chain stops without re-arming.
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
                return;
            }
            if (error) {
                logLine("Accepting a connection failed: " + error.message());
            } else {
                // An exception from admit is only logged, so one failed connection cannot break
                // the accept chain.
                try {
                    admit(std::move(socket));
                } catch (const std::exception& failure) {
                    logLine(std::string("Admitting a connection failed: ") + failure.what());
                }
            }
            accept();
        });
}

void HttpServer::admit(tcp::socket socket) {
    boost::system::error_code ignored;
    // The raw socket address; whether it is a trusted proxy goes to the registry with it.
    const auto peer = socket.remote_endpoint(ignored).address().to_string();
    if (const auto admission = shared_->connections.tryAdmit(peer, shared_->clients.isTrustedProxy(peer))) {
        std::shared_ptr<HttpConnection> connection;
        try {
            connection = std::make_shared<HttpConnection>(std::move(socket), *shared_, peer, admission->id);
        } catch (...) {
            // The slot reserved by tryAdmit is given back before rethrowing, so a failed
            // construction does not count as an open connection.
            shared_->connections.release(admission->id);
            throw;
        }
        shared_->connections.attach(admission->id, connection);
        connection->start();
        // When the registry made room by choosing an existing connection, that one is evicted only
        // after the new connection has started.
        if (admission->evicted) {
            admission->evicted->evict();
        }
        return;
    }
    // A fresh socket's send buffer is empty, so this short write cannot block.
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(tooManyConnections()), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
}

// An exception escaping io_.run() is logged and the loop is run again; only a normal return, after
// stop() or once no work is left, ends the thread.
void HttpServer::run() {
    // Each connection closes itself after its own errors; this catches what escapes all
    // the same, so one connection can never end the process.
    for (;;) {
        try {
            io_.run();
            return;
        } catch (const std::exception& error) {
            logLine(std::string("A connection ended with an error: ") + error.what());
        } catch (...) {
            logLine("A connection ended with an unknown error");
        }
    }
}

bool HttpServer::serve() {
    accept();
    std::vector<std::thread> extra;
    // ioThreads counts the calling thread, so 0 or 1 runs the loop on the caller alone.
    for (std::size_t i = 1; i < settings_.ioThreads; ++i) {
        extra.emplace_back([this] { run(); });
    }
    run();
    for (auto& thread : extra) {
        thread.join();
    }
    return true;
}

void HttpServer::stop() {
    shared_->stopping = true;
    // The acceptor is closed from inside the I/O context rather than from this thread, so it is
    // never touched while an accept completion runs.
    asio::post(io_, [this] {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
    });
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(settings_.requestTimeoutSeconds);
    // Polls every 5 ms; with requestTimeoutSeconds = 30 it waits at most about 30 seconds, then
    // io_.stop() ends every run() call, and serve() joins its threads.
    while (shared_->requestsInProgress > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    io_.stop();
}

} // namespace avilune::server
