#include "http/request_parser.h"

#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <cctype>

namespace avilune::server {

namespace http = boost::beast::http;

namespace {

// What a field costs beside its name and value: ": " and CRLF.
constexpr std::size_t fieldFraming = 4;
// What the request line costs beside method and target: two blanks, "HTTP/1.1", CRLF.
constexpr std::size_t requestLineFraming = 12;

std::string lowerCase(boost::beast::string_view text) {
    std::string lower(text.data(), text.size());
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

RequestParser::RequestParser(const RequestLimits& limits) : limits_(limits) {
    header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(limits_.headerBytes, UINT32_MAX)));
    // Checked against a declared length as soon as the header is in, and against each
    // chunk's declared size before its data arrives.
    body_limit(limits_.bodyBytes);
}

bool RequestParser::withinHeaderLimits(std::size_t bytes, std::size_t fields) {
    headerBytesUsed_ += bytes;
    fieldsUsed_ += fields;
    return headerBytesUsed_ <= limits_.headerBytes && fieldsUsed_ <= limits_.headerCount;
}

void RequestParser::on_request_impl(http::verb, string_view method, string_view target, int,
                                    error_code& error) {
    method_.assign(method.data(), method.size());
    target_.assign(target.data(), target.size());
    if (!withinHeaderLimits(method.size() + target.size() + requestLineFraming, 0)) {
        error = http::error::header_limit;
    }
}

void RequestParser::on_response_impl(int, string_view, int, error_code& error) {
    error = http::error::bad_version;
}

void RequestParser::on_field_impl(http::field, string_view name, string_view value, error_code& error) {
    if (!withinHeaderLimits(name.size() + value.size() + fieldFraming, 1)) {
        error = http::error::header_limit;
        return;
    }
    if (is_header_done()) {
        // A trailer field: counted above, otherwise ignored.
        return;
    }
    auto& stored = headers_[lowerCase(name)];
    if (!stored.empty()) {
        stored += ", ";
    }
    stored.append(value.data(), value.size());
}

void RequestParser::on_header_impl(error_code& error) {
    error = {};
    // Only chunked framing is understood; for any other coding the body's end cannot be
    // told, so the request is refused (400) and the connection closed rather than guessed.
    const auto coding = headers_.find("transfer-encoding");
    if (coding != headers_.end()) {
        const auto& value = coding->second;
        const auto first = value.find_first_not_of(" \t");
        const auto last = value.find_last_not_of(" \t");
        if (first == std::string::npos || lowerCase(value.substr(first, last - first + 1)) != "chunked") {
            error = http::error::bad_transfer_encoding;
        }
    }
}

void RequestParser::on_body_init_impl(const boost::optional<std::uint64_t>& contentLength,
                                      error_code& error) {
    error = {};
    if (contentLength) {
        // The body limit has refused larger lengths already.
        body_.reserve(static_cast<std::size_t>(*contentLength));
    }
}

std::size_t RequestParser::on_body_impl(string_view data, error_code& error) {
    error = {};
    body_.append(data.data(), data.size());
    return data.size();
}

void RequestParser::on_chunk_header_impl(std::uint64_t, string_view extensions, error_code& error) {
    // Chunk extensions mean nothing to any route, but a client may send them with every
    // chunk; they come out of the header's allowance.
    if (!withinHeaderLimits(extensions.size(), 0)) {
        error = http::error::header_limit;
    }
}

std::size_t RequestParser::on_chunk_body_impl(std::uint64_t, string_view data, error_code& error) {
    error = {};
    body_.append(data.data(), data.size());
    return data.size();
}

void RequestParser::on_finish_impl(error_code& error) {
    error = {};
}

} // namespace avilune::server
