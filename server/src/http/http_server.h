#pragma once

#include "config/settings.h"
#include "http/route_table.h"

#include <httplib.h>

#include <atomic>

namespace avilune::server {

// The HTTP front: a thread pool of settings.httpThreads, bodies capped at
// settings.maxBodyBytes, JSON answers for every error, one access-log line per request.
class HttpServer {
public:
    HttpServer(const Settings& settings, const RouteTable& routes);

    // Binds the listening socket and returns the port (useful with port 0). Throws
    // std::runtime_error when the address cannot be bound.
    int bind();
    // Serves until stop(); returns false if serving failed.
    bool serve();
    void stop();

private:
    httplib::Server server_;
    std::string address_;
    int port_;
    std::atomic<int> listeningSocket_{-1};
};

} // namespace avilune::server
