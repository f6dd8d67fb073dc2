/*
 * Holds the routes keyed by path pattern and finds the handler for a request. add() splits a
 * pattern into segments, marks {name} segments as placeholders, and keeps one Route per pattern
 * with one handler per method. dispatch() tries the routes in the order they were added and
 * captures placeholder segments into request.pathGroups. It answers HEAD with the GET handler, a
 * known path without the method with 405 and Allow, and no match with 404. runGuarded turns
 * handler exceptions into JSON error answers.
 */
#include "http/route_table.h"

#include "core/api_error.h"
#include "core/log.h"
#include "http/json_answer.h"
#include "http/path_limits.h"

#include <algorithm>

namespace avilune::server {

namespace {

const std::vector<std::string>& httpMethods() {
    // Fixed order, so the Allow header lists methods the same way whatever order they were added
    // in.
    static const std::vector<std::string> methods = {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
    return methods;
}

// The response is reset before the error is written, so headers or a body the handler set before
// throwing are not sent. Exceptions not derived from std::exception pass on to answerRequest.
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
    // HEAD leads when GET exists: GET and POST give "HEAD, GET, POST". Methods outside the list
    // are not shown.
    return byMethod.contains("GET") ? "HEAD, " + allow : allow;
}

} // namespace

// The leading slash is dropped, then the path is split at every '/': "/a/b" gives ["a","b"], "/"
// gives [""], and "/a/" gives ["a",""], so a trailing slash adds a segment.
std::vector<std::string_view> pathSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    for (;;) {
        const auto slash = path.find('/');
        segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return segments;
        }
        path.remove_prefix(slash + 1);
    }
}

void RouteTable::add(const std::string& method, const std::string& path, RouteHandler handler) {
    auto route = std::find_if(routes_.begin(), routes_.end(), [&](const Route& r) { return r.path == path; });
    if (route == routes_.end()) {
        Route fresh{path, {}, {}, {}};
        for (const auto segment : pathSegments(path)) {
            const bool isPlaceholder = segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
            // A placeholder keeps no text, since matching only needs to know it is one.
            fresh.segments.emplace_back(isPlaceholder ? std::string_view() : segment);
            fresh.placeholder.push_back(isPlaceholder);
        }
        routes_.push_back(std::move(fresh));
        route = std::prev(routes_.end());
    }
    // Adding a method twice for the same pattern replaces the earlier handler.
    route->byMethod[method] = std::move(handler);
}

// Segment counts must be equal; a placeholder takes any non-empty segment, and a literal must
// match exactly, case included. groups is cleared first, so a route that fails partway leaves no
// captures behind.
bool RouteTable::matches(const Route& route, const std::vector<std::string_view>& segments,
                         std::vector<std::string>& groups) {
    if (segments.size() != route.segments.size()) {
        return false;
    }
    groups.clear();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (route.placeholder[i]) {
            if (segments[i].empty()) {
                return false;
            }
            groups.emplace_back(segments[i]);
        } else if (segments[i] != route.segments[i]) {
            return false;
        }
    }
    return true;
}

HttpResponse RouteTable::dispatch(HttpRequest& request) const {
    HttpResponse response;
    // Checked here as well, so a request that reaches dispatch by any path gets the same 414.
    if (!pathWithinLimits(request.path)) {
        answerError(response, 414, statusMessage(414));
        return response;
    }
    const auto segments = pathSegments(request.path);
    std::vector<std::string> groups;
    // The first route that matches wins: if "/lists/{id}" was added before "/lists/new", it
    // captures "new".
    for (const auto& route : routes_) {
        if (!matches(route, segments, groups)) {
            continue;
        }
        // Captures are set even when the answer below is 405.
        request.pathGroups = std::move(groups);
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
