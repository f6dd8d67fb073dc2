#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace avilune::server::testing {

struct ApiResponse {
    int status = 0; // 0: no answer at all
    std::string text;
    nlohmann::json body; // discarded when the text is not JSON

    bool succeeded() const {
        return status == 200 && body.is_object() && body.value("success", false) == true;
    }
    std::string error() const;
};

// One connection per request, so any number of threads can use one client.
class ApiClient {
public:
    explicit ApiClient(int port) : port_(port) {}

    // The same server as seen through a proxy for the client at this address (the
    // server must trust 127.0.0.1 as a proxy for it to count).
    ApiClient from(const std::string& clientAddress) const {
        ApiClient other(port_);
        other.forwardedFor_ = clientAddress;
        return other;
    }
    int port() const { return port_; }

    ApiResponse get(const std::string& path, const std::string& token = {}) const;
    ApiResponse post(const std::string& path, const nlohmann::json& body,
                     const std::string& token = {}) const;
    ApiResponse remove(const std::string& path, const nlohmann::json& body,
                       const std::string& token = {}) const;
    // Any method, any body text, any headers; the building block of the others.
    ApiResponse send(const std::string& method, const std::string& path, const std::string& body,
                     const std::multimap<std::string, std::string>& headers = {}) const;

private:
    int port_;
    std::string forwardedFor_;
};

} // namespace avilune::server::testing
