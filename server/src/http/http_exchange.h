#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace avilune::server {

// One parsed request as the routes see it: path and query already percent-decoded,
// header names in lower case.
struct HttpRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;
    std::map<std::string, std::string> headers;
    std::string body;
    // The path segments a route's placeholders stand for, in order.
    std::vector<std::string> pathGroups;
    // The client as the guess limits count it (see ClientAddressResolver).
    std::string clientAddress;

    std::optional<std::string> header(const std::string& lowerCaseName) const {
        const auto found = headers.find(lowerCaseName);
        return found == headers.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::optional<std::string> param(const std::string& key) const {
        const auto found = query.find(key);
        return found == query.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;
    std::string body;

    void setHeader(const std::string& name, const std::string& value) { headers.emplace_back(name, value); }
    void setContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
};

} // namespace avilune::server
