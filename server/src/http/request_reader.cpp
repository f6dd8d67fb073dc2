/*
 * Drives a RequestParser over the connection's receive buffer and turns what it parses into an
 * HttpRequest. parse() feeds buffered bytes until the request is complete, more input is needed,
 * or a limit or error refuses it. finish() then checks and decodes the target and moves method,
 * headers and body into request_. start() resets only the per-request state and keeps the buffer,
 * so pipelined bytes carry over into the next request.
 */
#include "http/request_reader.h"

#include "http/path_limits.h"
#include "http/url_text.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>

namespace avilune::server {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// Splits the target into path and query; empty when the escapes are broken or the
// query is not UTF-8.
std::optional<HttpRequest> decodedTarget(std::string_view target) {
    // With no '?', npos makes the substr below take the whole target as path and the query empty.
    const auto question = target.find('?');
    auto path = percentDecoded(target.substr(0, question), false);
    if (!path || path->empty() || path->front() != '/') {
        return std::nullopt;
    }
    auto query =
        parsedQuery(question == std::string_view::npos ? std::string_view() : target.substr(question + 1));
    if (!query) {
        return std::nullopt;
    }
    // One key or value that is not UTF-8 refuses the whole request.
    for (const auto& [key, value] : *query) {
        if (!isValidUtf8(key) || !isValidUtf8(value)) {
            return std::nullopt;
        }
    }
    HttpRequest request;
    request.path = std::move(*path);
    request.query = std::move(*query);
    return request;
}

// header_limit gives 431 and body_limit 413; every other parser error, such as
// bad_transfer_encoding or broken syntax, gives 400.
int statusFor(const beast::error_code& error) {
    if (error == http::error::header_limit) {
        return 431;
    }
    if (error == http::error::body_limit) {
        return 413;
    }
    return 400;
}

} // namespace

// The buffer's maximum is the header limit, at least 1024 bytes, and room() is measured against
// it.
RequestReader::RequestReader(const Settings& settings)
    : limits_{settings.maxHeaderBytes, settings.maxHeaderCount, settings.maxBodyBytes},
      buffer_(std::max<std::size_t>(settings.maxHeaderBytes, 1024)) {}

void RequestReader::start() {
    // A fresh parser for each request, so its header and field counters start again at zero.
    parser_.emplace(limits_);
    request_ = {};
    keepAlive_ = false;
    continueWanted_ = false;
    continueChecked_ = false;
    refusal_ = 0;
}

RequestReader::State RequestReader::refuse(int status) {
    refusal_ = status;
    return State::refused;
}

RequestReader::State RequestReader::parse() {
    if (!parser_) {
        start();
    }
    while (!parser_->is_done()) {
        if (buffer_.size() == 0) {
            return State::needMore;
        }
        beast::error_code error;
        std::size_t used = 0;
        try {
            // A std::length_error thrown while parsing is answered as a header overflow (431), any
            // other exception as a malformed request (400).
            used = parser_->put(buffer_.data(), error);
        } catch (const std::length_error&) {
            return refuse(431);
        } catch (const std::exception&) {
            return refuse(400);
        }
        // put may use fewer bytes than the buffer holds, so only those are dropped and the rest
        // stays for the next call.
        buffer_.consume(used);
        if (error == http::error::need_more) {
            // What is still needed must fit beside what the buffer holds; only a header,
            // chunk line or trailer section over the header limit can fill it.
            return room() == 0 ? refuse(431) : State::needMore;
        }
        if (error) {
            return refuse(statusFor(error));
        }
        if (parser_->is_header_done()) {
            // Refused before the body is read: no route is anywhere near this long.
            if (parser_->target().size() > maxTargetBytes) {
                return refuse(414);
            }
            // Eager mode lets one put go on from the header into the body; without it each put
            // stops after the header.
            parser_->eager(true);
            // Decided once per request, and only while the body is still to come: a request with
            // Content-Length 0 and Expect: 100-continue gets no interim answer.
            if (!continueChecked_) {
                continueChecked_ = true;
                const auto expect = parser_->headers().find("expect");
                continueWanted_ = expect != parser_->headers().end() && !parser_->is_done() &&
                                  boost::beast::iequals(expect->second, "100-continue");
            }
        }
    }
    return finish();
}

RequestReader::State RequestReader::finish() {
    if (parser_->target().size() > maxTargetBytes) {
        return refuse(414);
    }
    // Broken escapes or a query that is not UTF-8 give 400, and a decoded path over the limits
    // gives 414.
    auto decoded = decodedTarget(parser_->target());
    if (!decoded) {
        return refuse(400);
    }
    if (!pathWithinLimits(decoded->path)) {
        return refuse(414);
    }
    request_ = std::move(*decoded);
    request_.method = parser_->method();
    request_.headers = std::move(parser_->headers());
    request_.body = std::move(parser_->body());
    // Beast's rule: HTTP/1.1 keeps the connection unless Connection: close, and HTTP/1.0 only with
    // Connection: keep-alive.
    keepAlive_ = parser_->keep_alive();
    return State::complete;
}

// Moves the request out; request_ stays moved-from until the next start().
HttpRequest RequestReader::takeRequest() {
    return std::move(request_);
}

} // namespace avilune::server
