#pragma once

#include "http/http_exchange.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace avilune::server {

using RouteHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

// Routes by path and method: a known path asked with another method answers 405 with
// an Allow header, an unknown path 404, a path over the length limits 414, and every
// handler's ApiError becomes an error answer. HEAD is answered by the GET handler.
// Paths are compared segment by segment, never with regular expressions, so the cost of
// matching grows only with the path's length and nothing in it can exhaust the stack.
class RouteTable {
public:
    // path: segments separated by '/'; a segment written "{name}" stands for any one
    // non-empty segment, which the handler finds in request.pathGroups. Routes added
    // first take precedence.
    void add(const std::string& method, const std::string& path, RouteHandler handler);
    // Fills request.pathGroups for routes with placeholders.
    HttpResponse dispatch(HttpRequest& request) const;

private:
    struct Route {
        std::string path;
        // Empty where the route has a placeholder.
        std::vector<std::string> segments;
        std::vector<bool> placeholder;
        std::map<std::string, RouteHandler> byMethod;
    };
    // Whether the route matches the path's segments; the placeholders' segments then.
    static bool matches(const Route& route, const std::vector<std::string_view>& segments,
                        std::vector<std::string>& groups);
    std::vector<Route> routes_;
};

// The path split at every '/' after the leading one ("/a//b" gives "a", "", "b").
std::vector<std::string_view> pathSegments(std::string_view path);

} // namespace avilune::server
