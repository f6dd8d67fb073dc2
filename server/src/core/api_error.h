/*
 * Carries an HTTP status together with its message, so a refusal can be thrown from deep in a
 * request and answered with that status. The named factories give common statuses from 400 to 503,
 * and the constructor takes any other.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace avilune::server {

// A refusal that reaches the client as {"success": false, "error": message} with this status.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

    static ApiError badRequest(const std::string& message) { return {400, message}; }
    static ApiError unauthorized(const std::string& message) { return {401, message}; }
    static ApiError forbidden(const std::string& message) { return {403, message}; }
    static ApiError notFound(const std::string& message) { return {404, message}; }
    static ApiError conflict(const std::string& message) { return {409, message}; }
    static ApiError tooManyRequests(const std::string& message) { return {429, message}; }
    static ApiError unavailable(const std::string& message) { return {503, message}; }

private:
    // Not checked against any range; any int passed in is kept as it is.
    int status_;
};

} // namespace avilune::server
