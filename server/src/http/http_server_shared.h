/*
 * The state every connection of one server shares: settings and routes by reference to the
 * server's own objects, the connection registry, address resolver and handler pool, and two
 * atomics because stop() reads them from another thread.
 */
#pragma once

#include "config/settings.h"
#include "http/client_address.h"
#include "http/connection_registry.h"
#include "http/route_table.h"

#include <boost/asio/thread_pool.hpp>

#include <atomic>

namespace avilune::server {

// What every connection of one server shares.
struct HttpServerShared {
    const Settings& settings;
    const RouteTable& routes;
    ConnectionRegistry connections;
    ClientAddressResolver clients;
    boost::asio::thread_pool& handlers;
    std::atomic<int> requestsInProgress{0};
    std::atomic<bool> stopping{false};
};

} // namespace avilune::server
