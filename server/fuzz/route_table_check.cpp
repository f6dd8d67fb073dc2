/*
 * Splits the input into route lines and request lines and registers each route in a RouteTable,
 * whose handler answers with the route's own method and path. A ModelRoute list is kept alongside,
 * merging routes that share a path. Each request is dispatched to the table and compared with
 * expectedAnswer's reading of the model for status, body, captured placeholders and the Allow
 * header. The handlers and the check share seenGroups, which is cleared before each dispatch and
 * filled by whichever handler runs.
 */
#include "route_table_check.h"

#include "core/api_error.h"
#include "core/log.h"
#include "http/path_limits.h"
#include "http/route_table.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace avilune::server::fuzzing {

namespace {

struct Line {
    std::string method;
    std::string path;
};

// "METHOD /path": the method up to the first space, the rest the path.
Line readLine(std::string_view text) {
    // Without a space, the whole line is the method and the path is empty. "GET" gives {"GET",
    // ""}, while "GET /a b" gives {"GET", "/a b"}.
    const auto space = text.find(' ');
    if (space == std::string_view::npos) {
        return {std::string(text), ""};
    }
    return {std::string(text.substr(0, space)), std::string(text.substr(space + 1))};
}

// The routing rules read plainly: the first added path whose segments all match wins;
// its methods decide between the handler and 405.
struct ModelRoute {
    std::string path;
    std::vector<std::string> segments;
    // Holds every method added for this path; a route that repeats a path adds to this entry
    // rather than making a new one.
    std::set<std::string> methods;
};

// Drops one leading slash and splits on every further slash, keeping empty segments. "/a//b/"
// gives {"a", "", "b", ""}, and both "" and "/" give {""}.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> segments;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::string current;
    for (const char c : path) {
        if (c == '/') {
            segments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    segments.push_back(current);
    return segments;
}

bool isPlaceholder(const std::string& segment) {
    return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}

bool modelMatches(const ModelRoute& route, const std::vector<std::string>& segments,
                  std::vector<std::string>& groups) {
    // groups collects the placeholder segments in order, and it only means something when true is
    // returned.
    if (route.segments.size() != segments.size()) {
        return false;
    }
    groups.clear();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (isPlaceholder(route.segments[i])) {
            if (segments[i].empty()) {
                return false;
            }
            groups.push_back(segments[i]);
        } else if (route.segments[i] != segments[i]) {
            return false;
        }
    }
    return true;
}

struct Expected {
    int status = 404;
    std::string body;
    std::vector<std::string> groups;
};

Expected expectedAnswer(const std::vector<ModelRoute>& routes, const Line& request) {
    // An overlong path is answered 414 before any route is looked at.
    if (!pathWithinLimits(request.path)) {
        return {414, {}, {}};
    }
    const auto segments = splitPath(request.path);
    std::vector<std::string> groups;
    for (const auto& route : routes) {
        if (!modelMatches(route, segments, groups)) {
            continue;
        }
        // HEAD is looked up as GET, so a HEAD request to a GET route expects the GET handler's
        // body, "GET /path".
        const auto method = request.method == "HEAD" ? std::string("GET") : request.method;
        // The first matching path decides the answer: a missing method gives 405 even when a later
        // route would allow it.
        if (!route.methods.contains(method)) {
            return {405, {}, {}};
        }
        if (route.path.find("fail") != std::string::npos) {
            return {409, {}, groups};
        }
        return {200, method + " " + route.path, groups};
    }
    return {404, {}, {}};
}

std::string describe(const Line& request, const std::string& what) {
    return request.method + " " + request.path.substr(0, 200) + ": " + what;
}

} // namespace

std::optional<std::string> checkRouteTable(std::string_view input) {
    setLogEnabled(false);
    std::vector<Line> routeLines;
    std::vector<Line> requests;
    bool readingRoutes = true;
    while (!input.empty()) {
        // Without a further newline, the rest of the input is the last line and the input ends, so
        // a trailing newline adds no empty line. Only the first empty line switches to requests;
        // later empty lines become requests with an empty method and path.
        const auto end = input.find('\n');
        const auto text = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (readingRoutes && text.empty()) {
            readingRoutes = false;
        } else {
            (readingRoutes ? routeLines : requests).push_back(readLine(text));
        }
    }

    RouteTable table;
    std::vector<ModelRoute> model;
    std::vector<std::string> seenGroups;
    for (const auto& route : routeLines) {
        const auto name = route.method + " " + route.path;
        const bool fails = route.path.find("fail") != std::string::npos;
        // seenGroups is captured by reference so the check can see which placeholders reached the
        // handler.
        RouteHandler handler = [name, fails, &seenGroups](const HttpRequest& request,
                                                          HttpResponse& response) {
            seenGroups = request.pathGroups;
            if (fails) {
                throw ApiError::conflict("refused");
            }
            response.setContent(name, "text/plain");
        };
        table.add(route.method, route.path, handler);
        // Routes are merged by their exact path text, so "/a/{x}" and "/a/{y}" stay two model
        // routes, matched in the order they first appeared.
        auto known = std::find_if(model.begin(), model.end(),
                                  [&](const ModelRoute& m) { return m.path == route.path; });
        if (known == model.end()) {
            model.push_back({route.path, splitPath(route.path), {}});
            known = std::prev(model.end());
        }
        known->methods.insert(route.method);
    }

    for (const auto& line : requests) {
        HttpRequest request;
        request.method = line.method;
        request.path = line.path;
        seenGroups.clear();
        HttpResponse answer;
        try {
            // The table has to turn every handler error into an answer, so anything that escapes
            // dispatch is reported.
            answer = table.dispatch(request);
        } catch (const std::exception& error) {
            return describe(line, std::string("dispatch threw: ") + error.what());
        }
        const auto expected = expectedAnswer(model, line);
        if (answer.status != expected.status) {
            return describe(line, "status " + std::to_string(answer.status) + ", expected " +
                                      std::to_string(expected.status));
        }
        if (expected.status == 200 && answer.body != expected.body) {
            return describe(line, "answered by " + answer.body + ", expected " + expected.body);
        }
        // Placeholders are compared only where the model says a handler ran, which is on 200 and
        // 409.
        if ((expected.status == 200 || expected.status == 409) && seenGroups != expected.groups) {
            return describe(line, "placeholders differ");
        }
        const bool hasAllow = std::any_of(answer.headers.begin(), answer.headers.end(),
                                          [](const auto& header) { return header.first == "Allow"; });
        if ((expected.status == 405) != hasAllow) {
            return describe(line, "Allow header only on 405");
        }
    }
    return std::nullopt;
}

} // namespace avilune::server::fuzzing
