/*
 * Turns a parsed request into an answer through the route table, making anything that escapes
 * dispatch a logged 500, and builds the JSON error answers for requests refused earlier.
 */
#include "http/request_dispatch.h"

#include "core/log.h"
#include "http/json_answer.h"

namespace avilune::server {

namespace {

HttpResponse internalError(const HttpRequest& request, const std::string& what) {
    logLine(request.method + " " + request.path + " failed: " + what);
    return refusalAnswer(500);
}

} // namespace

HttpResponse answerRequest(const RouteTable& routes, HttpRequest& request, bool accessLog) {
    HttpResponse response;
    try {
        response = routes.dispatch(request);
    } catch (const std::exception& error) {
        response = internalError(request, error.what());
    } catch (...) {
        response = internalError(request, "unknown exception");
    }
    // Logged after the catch blocks, so a request whose handler threw shows as 500.
    if (accessLog) {
        logLine(request.method + " " + request.path + " " + std::to_string(response.status));
    }
    return response;
}

HttpResponse refusalAnswer(int status) {
    HttpResponse response;
    answerError(response, status, statusMessage(status));
    return response;
}

} // namespace avilune::server
