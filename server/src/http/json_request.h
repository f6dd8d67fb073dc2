#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace avilune::server {

// A request body that must be a JSON object. Every failure is an ApiError 400 that
// names the problem, thrown before anything is changed.
class JsonRequest {
public:
    static JsonRequest parse(const std::string& body);

    std::string text(const char* key) const;
    std::int64_t integer(const char* key) const;

private:
    explicit JsonRequest(nlohmann::json object) : object_(std::move(object)) {}
    const nlohmann::json& required(const char* key) const;

    nlohmann::json object_;
};

} // namespace avilune::server
