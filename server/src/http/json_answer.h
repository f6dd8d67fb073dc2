#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace avilune::server {

void answerJson(httplib::Response& response, int status, const nlohmann::ordered_json& body);
// {"success": true} followed by the given keys.
void answerSuccess(httplib::Response& response,
                   const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
void answerError(httplib::Response& response, int status, const std::string& message);

// The message for a status the routes did not answer themselves.
std::string statusMessage(int status);

} // namespace avilune::server
