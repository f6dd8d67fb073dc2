#include "http/route_table.h"

#include "core/api_error.h"
#include "core/log.h"
#include "http/json_answer.h"

#include <algorithm>

namespace avilune::server {

namespace {

const std::vector<std::string>& httpMethods() {
    static const std::vector<std::string> methods = {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
    return methods;
}

RouteHandler guarded(RouteHandler handler) {
    return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        try {
            handler(request, response);
        } catch (const ApiError& error) {
            answerError(response, error.status(), error.what());
        } catch (const std::exception& error) {
            logLine(request.method + " " + request.path + " failed: " + error.what());
            answerError(response, 500, statusMessage(500));
        }
    };
}

std::string allowHeader(const std::map<std::string, RouteHandler>& byMethod) {
    std::string allow;
    for (const auto& method : httpMethods()) {
        if (byMethod.contains(method)) {
            allow += (allow.empty() ? "" : ", ") + method;
        }
    }
    return byMethod.contains("GET") ? "HEAD, " + allow : allow;
}

void registerHandler(httplib::Server& server, const std::string& method, const std::string& pattern,
                     RouteHandler handler) {
    if (method == "GET") {
        server.Get(pattern, handler);
    } else if (method == "POST") {
        server.Post(pattern, handler);
    } else if (method == "PUT") {
        server.Put(pattern, handler);
    } else if (method == "PATCH") {
        server.Patch(pattern, handler);
    } else if (method == "DELETE") {
        server.Delete(pattern, handler);
    } else {
        server.Options(pattern, handler);
    }
}

} // namespace

std::string literalPattern(const std::string& path) {
    std::string pattern;
    for (const char c : path) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

void RouteTable::add(const std::string& method, const std::string& path, RouteHandler handler,
                     bool isPattern) {
    const auto pattern = isPattern ? path : literalPattern(path);
    auto route =
        std::find_if(routes_.begin(), routes_.end(), [&](const Route& r) { return r.pattern == pattern; });
    if (route == routes_.end()) {
        routes_.push_back(Route{pattern, {}});
        route = std::prev(routes_.end());
    }
    route->byMethod[method] = std::move(handler);
}

void RouteTable::install(httplib::Server& server) const {
    for (const auto& route : routes_) {
        const auto allow = allowHeader(route.byMethod);
        for (const auto& method : httpMethods()) {
            const auto handler = route.byMethod.find(method);
            if (handler != route.byMethod.end()) {
                registerHandler(server, method, route.pattern, guarded(handler->second));
                continue;
            }
            registerHandler(server, method, route.pattern,
                            [allow](const httplib::Request&, httplib::Response& response) {
                                response.set_header("Allow", allow);
                                answerError(response, 405, statusMessage(405));
                            });
        }
    }
}

} // namespace avilune::server
