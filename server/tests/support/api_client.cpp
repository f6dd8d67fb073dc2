#include "api_client.h"

#include <httplib.h>

namespace avilune::server::testing {

std::string ApiResponse::error() const {
    // The result is empty unless the body is an object with a string "error" field; {"error": 5}
    // also gives "".
    if (!body.is_object() || !body.contains("error") || !body.at("error").is_string()) {
        return {};
    }
    return body.at("error").get<std::string>();
}

namespace {

std::multimap<std::string, std::string> jsonHeaders(const std::string& token) {
    std::multimap<std::string, std::string> headers{{"Content-Type", "application/json"},
                                                    {"Accept", "application/json"}};
    // An empty token sends no Authorization header, so the request is anonymous.
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    return headers;
}

} // namespace

ApiResponse ApiClient::send(const std::string& method, const std::string& path, const std::string& body,
                            const std::multimap<std::string, std::string>& headers) const {
    // A new client per call keeps no connection between requests, which lets threads share one
    // ApiClient.
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.body = body;
    for (const auto& [name, value] : headers) {
        request.set_header(name, value);
    }
    if (!forwardedFor_.empty()) {
        request.set_header("X-Forwarded-For", forwardedFor_);
    }
    const auto result = client.send(request);
    ApiResponse response;
    // On a transport failure the status stays 0 and both text and body stay empty.
    if (!result) {
        return response;
    }
    response.status = result->status;
    response.text = result->body;
    // With exceptions turned off, text that is not JSON yields a discarded value instead of
    // throwing.
    response.body = nlohmann::json::parse(result->body, nullptr, false);
    return response;
}

ApiResponse ApiClient::get(const std::string& path, const std::string& token) const {
    return send("GET", path, {}, jsonHeaders(token));
}

ApiResponse ApiClient::post(const std::string& path, const nlohmann::json& body,
                            const std::string& token) const {
    return send("POST", path, body.dump(), jsonHeaders(token));
}

ApiResponse ApiClient::remove(const std::string& path, const nlohmann::json& body,
                              const std::string& token) const {
    return send("DELETE", path, body.dump(), jsonHeaders(token));
}

} // namespace avilune::server::testing
