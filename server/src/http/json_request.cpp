/*
 * Parses a request body into a JSON object and reads typed fields from it, turning each problem
 * into an ApiError 400 whose message names the field.
 */
#include "http/json_request.h"

#include "core/api_error.h"

namespace avilune::server {

JsonRequest JsonRequest::parse(const std::string& body) {
    if (body.empty()) {
        throw ApiError::badRequest("Request body must be a JSON object");
    }
    // With exceptions off, a parse error yields a discarded value instead of throwing.
    auto object = nlohmann::json::parse(body, nullptr, false);
    if (object.is_discarded()) {
        throw ApiError::badRequest("Request body is not valid JSON");
    }
    if (!object.is_object()) {
        throw ApiError::badRequest("Request body must be a JSON object");
    }
    return JsonRequest(std::move(object));
}

const nlohmann::json& JsonRequest::required(const char* key) const {
    const auto found = object_.find(key);
    // An explicit null counts as missing: {"name": null} gives Missing field "name".
    if (found == object_.end() || found->is_null()) {
        throw ApiError::badRequest(std::string("Missing field \"") + key + "\"");
    }
    return *found;
}

std::string JsonRequest::text(const char* key) const {
    const auto& value = required(key);
    if (!value.is_string()) {
        throw ApiError::badRequest(std::string("Field \"") + key + "\" must be a string");
    }
    return value.get<std::string>();
}

std::int64_t JsonRequest::integer(const char* key) const {
    const auto& value = required(key);
    // Floats are refused even when whole, e.g. 3.0.
    if (!value.is_number_integer()) {
        throw ApiError::badRequest(std::string("Field \"") + key + "\" must be a whole number");
    }
    // nlohmann stores non-negative integers as unsigned, so 9223372036854775808 is refused here
    // instead of turning negative in the conversion below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        throw ApiError::badRequest(std::string("Field \"") + key + "\" is out of range");
    }
    return value.get<std::int64_t>();
}

} // namespace avilune::server
