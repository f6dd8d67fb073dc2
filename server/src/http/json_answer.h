#pragma once

#include "http/http_exchange.h"

#include <nlohmann/json.hpp>

#include <string>

namespace avilune::server {

void answerJson(HttpResponse& response, int status, const nlohmann::ordered_json& body);
// {"success": true} followed by the given keys.
void answerSuccess(HttpResponse& response,
                   const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
void answerError(HttpResponse& response, int status, const std::string& message);

// The message for a status the routes did not answer themselves.
std::string statusMessage(int status);

} // namespace avilune::server
