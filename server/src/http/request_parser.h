#pragma once

#include <boost/beast/http/basic_parser.hpp>

#include <cstddef>
#include <map>
#include <string>

namespace avilune::server {

struct RequestLimits {
    std::size_t headerBytes = 8 * 1024;
    std::size_t headerCount = 64;
    std::size_t bodyBytes = 16 * 1024;
};

// Parses one request into the parts the routes use. Header fields, chunk extensions and
// trailer fields together are held to the header limits (bytes and count), so no part of
// a request grows without bound; trailer fields are counted but never merged into the
// header, where a route could take them for header fields. Limits reached end the parse
// with http::error::header_limit or body_limit.
class RequestParser final : public boost::beast::http::basic_parser<true> {
public:
    explicit RequestParser(const RequestLimits& limits);

    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }
    // Lower-case names; a repeated field's values joined with ", ".
    std::map<std::string, std::string>& headers() { return headers_; }
    std::string& body() { return body_; }

private:
    using string_view = boost::beast::string_view;
    using error_code = boost::beast::error_code;

    // Counts the bytes and the field against the header limits; false when over.
    bool withinHeaderLimits(std::size_t bytes, std::size_t fields);

    void on_request_impl(boost::beast::http::verb, string_view method, string_view target, int,
                         error_code& error) override;
    void on_response_impl(int, string_view, int, error_code& error) override;
    void on_field_impl(boost::beast::http::field, string_view name, string_view value,
                       error_code& error) override;
    void on_header_impl(error_code& error) override;
    void on_body_init_impl(const boost::optional<std::uint64_t>& contentLength, error_code& error) override;
    std::size_t on_body_impl(string_view data, error_code& error) override;
    void on_chunk_header_impl(std::uint64_t size, string_view extensions, error_code& error) override;
    std::size_t on_chunk_body_impl(std::uint64_t remain, string_view data, error_code& error) override;
    void on_finish_impl(error_code& error) override;

    RequestLimits limits_;
    std::size_t headerBytesUsed_ = 0;
    std::size_t fieldsUsed_ = 0;
    std::string method_;
    std::string target_;
    std::map<std::string, std::string> headers_;
    std::string body_;
};

} // namespace avilune::server
