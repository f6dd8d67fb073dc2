/*
 * Registers the administration endpoints: a user overview, per-user actions, user deletion and a
 * paged, filterable activity log. Each handler passes the request's authorization to
 * AdminService::authorize before it reads any body or query value, and the POST and DELETE
 * handlers pass the returned caller on to the service. Query values are checked here, bad ones
 * throw ApiError::badRequest, and every answer goes out through answerSuccess.
 */
#include "http/admin_routes.h"

#include "core/api_error.h"
#include "http/api_json.h"
#include "http/json_answer.h"
#include "http/json_request.h"
#include "http/request_headers.h"
#include "http/url_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace avilune::server {

namespace {

// Number of log rows asked for when the query gives no limit.
constexpr std::int64_t defaultLogPage = 50;
// Counted in bytes (std::string size) and checked before UTF-8 validation and folding.
constexpr std::size_t maxFilterLength = 64;

// An absent key gives fallback, but a present value must parse entirely through std::from_chars.
// So "", "12abc", "+5" or a value beyond the int64 range is refused rather than cut short.
// Example: limit=25 gives 25, and no limit gives 50.
std::int64_t queryInteger(const HttpRequest& request, const char* key, std::int64_t fallback) {
    const auto param = request.param(key);
    if (!param) {
        return fallback;
    }
    const auto& text = *param;
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [position, error] = std::from_chars(text.data(), end, value);
    // position != end rejects trailing text that from_chars stops at: "10x" parses 10 but leaves
    // "x" unread.
    if (text.empty() || error != std::errc() || position != end) {
        throw ApiError::badRequest(std::string(key) + " must be a whole number");
    }
    return value;
}

// Action names are lower case; folding the filter keeps both databases alike.
std::string actionFilter(const HttpRequest& request) {
    // A missing parameter gives an empty string, which is passed on like any other filter.
    auto filter = request.param("action").value_or(std::string());
    if (filter.size() > maxFilterLength) {
        throw ApiError::badRequest("action filter is too long");
    }
    // PostgreSQL refuses such text outright; both databases answer alike.
    if (!isValidUtf8(filter)) {
        throw ApiError::badRequest("action filter must be UTF-8 text");
    }
    // Each byte goes through unsigned char before std::tolower, so bytes above 127 are never
    // passed as negative values.
    std::transform(filter.begin(), filter.end(), filter.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return filter;
}

} // namespace

void addAdminRoutes(RouteTable& routes, AdminService& admin) {
    routes.add("GET", "/api/admin_users.php", [&admin](const HttpRequest& request, HttpResponse& response) {
        admin.authorize(authorizationOf(request));
        answerSuccess(response, overviewJson(admin.overview()));
    });

    // The service's returned text becomes the message; JsonRequest's accessors decide what a
    // missing or mistyped user_id or action does.
    routes.add("POST", "/api/admin_users.php", [&admin](const HttpRequest& request, HttpResponse& response) {
        const auto caller = admin.authorize(authorizationOf(request));
        const auto body = JsonRequest::parse(request.body);
        const auto userId = body.integer("user_id");
        const auto action = body.text("action");
        answerSuccess(response, {{"message", admin.applyAction(caller, userId, action)}});
    });

    routes.add("DELETE", "/api/admin_users.php",
               [&admin](const HttpRequest& request, HttpResponse& response) {
                   const auto caller = admin.authorize(authorizationOf(request));
                   const auto body = JsonRequest::parse(request.body);
                   admin.deleteUser(caller, body.integer("user_id"));
                   answerSuccess(response, {{"message", "User deleted"}});
               });

    // Authorization runs before limit and offset are parsed, so a refused caller never sees a
    // parameter error.
    routes.add("GET", "/api/admin_logs.php", [&admin](const HttpRequest& request, HttpResponse& response) {
        admin.authorize(authorizationOf(request));
        const auto limit = queryInteger(request, "limit", defaultLogPage);
        const auto offset = queryInteger(request, "offset", 0);
        const auto page = admin.activity(actionFilter(request), limit, offset);
        // Started as an explicit array so an empty page is written as [] rather than null.
        nlohmann::ordered_json logs = nlohmann::ordered_json::array();
        for (const auto& entry : page.entries) {
            logs.push_back(activityJson(entry));
        }
        answerSuccess(response,
                      {{"logs", logs}, {"total", page.total}, {"limit", limit}, {"offset", offset}});
    });
}

} // namespace avilune::server
