#include "http/http_server.h"

#include "core/log.h"
#include "http/json_answer.h"

#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

namespace avilune::server {

namespace {

// httplib listens with a backlog of 5; bursts of parallel clients need more.
constexpr int listenBacklog = 1024;

} // namespace

HttpServer::HttpServer(const Settings& settings, const RouteTable& routes)
    : address_(settings.listenAddress), port_(settings.port) {
    const auto threads = settings.httpThreads;
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_.set_payload_max_length(settings.maxBodyBytes);
    server_.set_read_timeout(std::chrono::seconds(10));
    server_.set_write_timeout(std::chrono::seconds(10));
    server_.set_keep_alive_max_count(100);
    server_.set_keep_alive_timeout(5);
    // Headers and body leave in separate writes; without this, Nagle's algorithm holds
    // the body back until the client's delayed acknowledgement, about 40 ms later.
    server_.set_tcp_nodelay(true);
    // Only SO_REUSEADDR: the library default also sets SO_REUSEPORT, which would let a
    // second server silently share the port.
    server_.set_socket_options([this](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listeningSocket_ = socket;
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            answerError(response, response.status, statusMessage(response.status));
        }
    });
    server_.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                logLine(request.method + " " + request.path + " failed: " + failure.what());
            } catch (...) {
                logLine(request.method + " " + request.path + " failed");
            }
            answerError(response, 500, statusMessage(500));
        });
    if (settings.accessLog) {
        server_.set_logger([](const httplib::Request& request, const httplib::Response& response) {
            logLine(request.method + " " + request.path + " " + std::to_string(response.status));
        });
    }
    routes.install(server_);
}

int HttpServer::bind() {
    const auto bound = port_ == 0 ? server_.bind_to_any_port(address_)
                                  : (server_.bind_to_port(address_, port_) ? port_ : -1);
    if (bound < 0) {
        throw std::runtime_error("Cannot listen on " + address_ + ":" + std::to_string(port_));
    }
    ::listen(listeningSocket_, listenBacklog);
    port_ = bound;
    return bound;
}

bool HttpServer::serve() {
    return server_.listen_after_bind();
}

void HttpServer::stop() {
    server_.stop();
}

} // namespace avilune::server
