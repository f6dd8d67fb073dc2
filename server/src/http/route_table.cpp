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

void runGuarded(const RouteHandler& handler, const HttpRequest& request, HttpResponse& response) {
    try {
        handler(request, response);
    } catch (const ApiError& error) {
        response = HttpResponse{};
        answerError(response, error.status(), error.what());
    } catch (const std::exception& error) {
        logLine(request.method + " " + request.path + " failed: " + error.what());
        response = HttpResponse{};
        answerError(response, 500, statusMessage(500));
    }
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
        routes_.push_back(Route{pattern, std::regex(pattern), {}});
        route = std::prev(routes_.end());
    }
    route->byMethod[method] = std::move(handler);
}

HttpResponse RouteTable::dispatch(HttpRequest& request) const {
    HttpResponse response;
    for (const auto& route : routes_) {
        std::smatch match;
        if (!std::regex_match(request.path, match, route.expression)) {
            continue;
        }
        request.pathGroups.clear();
        for (std::size_t group = 1; group < match.size(); ++group) {
            request.pathGroups.push_back(match[group].str());
        }
        const auto& method = request.method == "HEAD" ? std::string("GET") : request.method;
        const auto handler = route.byMethod.find(method);
        if (handler == route.byMethod.end()) {
            response.setHeader("Allow", allowHeader(route.byMethod));
            answerError(response, 405, statusMessage(405));
            return response;
        }
        runGuarded(handler->second, request, response);
        return response;
    }
    answerError(response, 404, statusMessage(404));
    return response;
}

} // namespace avilune::server
