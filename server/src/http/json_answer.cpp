/*
 * Builds the JSON answers: answerJson sets status, a no-store cache header and the serialized
 * body, answerSuccess and answerError build the two body shapes on top of it, and statusMessage
 * supplies default texts.
 */
#include "http/json_answer.h"

namespace avilune::server {

void answerJson(HttpResponse& response, int status, const nlohmann::ordered_json& body) {
    response.status = status;
    response.setHeader("Cache-Control", "no-store");
    // Compact output that keeps non-ASCII as UTF-8; invalid UTF-8 in a string is replaced rather
    // than thrown, so a message that echoes client bytes cannot make answering fail.
    response.setContent(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                        "application/json; charset=utf-8");
}

void answerSuccess(HttpResponse& response, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json body{{"success", true}};
    // Keys follow "success" in insertion order; a "success" key in fields overwrites the true
    // value in place.
    for (const auto& [key, value] : fields.items()) {
        body[key] = value;
    }
    answerJson(response, 200, body);
}

void answerError(HttpResponse& response, int status, const std::string& message) {
    answerJson(response, status, nlohmann::ordered_json{{"success", false}, {"error", message}});
}

std::string statusMessage(int status) {
    switch (status) {
    case 400:
        return "Bad request";
    case 404:
        return "Not found";
    case 405:
        return "Method not allowed";
    case 413:
        return "Request body too large";
    case 408:
        return "Request took too long";
    case 414:
        return "Request URI too long";
    case 431:
        return "Request headers too large";
    case 503:
        return "The server is busy. Try again in a moment.";
    case 500:
        return "Internal server error";
    default:
        // Unlisted codes get a generic text, e.g. 418 gives "HTTP error 418".
        return "HTTP error " + std::to_string(status);
    }
}

} // namespace avilune::server
