#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <string>

namespace avilune::server {

using RouteHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Collects the routes by path and method, then installs them so that a known path
// asked with another method answers 405 with an Allow header, and every handler's
// ApiError becomes an error answer.
class RouteTable {
public:
    // pattern: a path, or a regular expression when isPattern is set.
    void add(const std::string& method, const std::string& path, RouteHandler handler,
             bool isPattern = false);
    void install(httplib::Server& server) const;

private:
    struct Route {
        std::string pattern;
        std::map<std::string, RouteHandler> byMethod;
    };
    std::vector<Route> routes_;
};

// A path as a regular expression matching only itself.
std::string literalPattern(const std::string& path);

} // namespace avilune::server
