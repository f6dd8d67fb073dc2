#pragma once

#include "http/http_exchange.h"

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace avilune::server {

using RouteHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

// Routes by path and method: a known path asked with another method answers 405 with
// an Allow header, an unknown path 404, and every handler's ApiError becomes an error
// answer. HEAD is answered by the GET handler.
class RouteTable {
public:
    // pattern: a path, or a regular expression when isPattern is set. Routes added
    // first take precedence.
    void add(const std::string& method, const std::string& path, RouteHandler handler,
             bool isPattern = false);
    // Fills request.pathGroups for pattern routes.
    HttpResponse dispatch(HttpRequest& request) const;

private:
    struct Route {
        std::string pattern;
        std::regex expression;
        std::map<std::string, RouteHandler> byMethod;
    };
    std::vector<Route> routes_;
};

// A path as a regular expression matching only itself.
std::string literalPattern(const std::string& path);

} // namespace avilune::server
