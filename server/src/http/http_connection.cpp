#include "http/http_connection.h"

#include "core/log.h"
#include "http/json_answer.h"
#include "http/url_text.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace avilune::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;

namespace {

// The first read of a keep-alive wait; the rest of the request follows under the
// request deadline.
constexpr std::size_t firstReadBytes = 1024;

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Splits the target into path and query; empty when the escapes are broken or the
// query is not UTF-8.
std::optional<HttpRequest> decodedTarget(std::string_view target) {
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

} // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, HttpServerShared& shared, std::string peer)
    : stream_(std::move(socket)), shared_(shared), peer_(std::move(peer)) {}

HttpConnection::~HttpConnection() {
    if (counted_) {
        --shared_.requestsInProgress;
    }
    shared_.connections.release(peer_);
}

void HttpConnection::start() {
    beast::error_code ignored;
    stream_.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    waitForRequest();
}

void HttpConnection::waitForRequest() {
    if (shared_.stopping) {
        close();
        return;
    }
    if (buffer_.size() > 0) {
        readHeader();
        return;
    }
    stream_.expires_after(std::chrono::seconds(shared_.settings.keepAliveTimeoutSeconds));
    stream_.async_read_some(buffer_.prepare(firstReadBytes),
                            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                                if (error) {
                                    self->close();
                                    return;
                                }
                                self->buffer_.commit(bytes);
                                self->readHeader();
                            });
}

void HttpConnection::readHeader() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_.settings.maxHeaderBytes));
    // Checked against a declared length as soon as the header is in, and against the
    // running total of a chunked body while it arrives.
    parser_->body_limit(shared_.settings.maxBodyBytes);
    stream_.expires_after(std::chrono::seconds(shared_.settings.requestTimeoutSeconds));
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
}

void HttpConnection::onHeader(beast::error_code error) {
    if (error) {
        refuse(error);
        return;
    }
    const auto& header = parser_->get();
    if (static_cast<std::size_t>(std::distance(header.begin(), header.end())) >
        shared_.settings.maxHeaderCount) {
        answerAndClose(431);
        return;
    }
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code failure, std::size_t) { self->onBody(failure); });
}

void HttpConnection::onBody(beast::error_code error) {
    if (error) {
        refuse(error);
        return;
    }
    handle();
}

void HttpConnection::refuse(beast::error_code error) {
    if (error == http::error::header_limit) {
        answerAndClose(431);
    } else if (error == http::error::body_limit) {
        answerAndClose(413);
    } else if (error == beast::error::timeout || error == http::error::end_of_stream ||
               error == http::error::partial_message || error == asio::error::operation_aborted ||
               error.category() == asio::error::get_system_category()) {
        close();
    } else {
        answerAndClose(400);
    }
}

void HttpConnection::handle() {
    auto message = parser_->release();
    auto decoded = decodedTarget(message.target());
    if (!decoded) {
        answerAndClose(400);
        return;
    }
    auto request = std::move(*decoded);
    request.method = std::string(message.method_string());
    for (const auto& field : message) {
        auto& value = request.headers[lowerCase(field.name_string())];
        value += (value.empty() ? "" : ", ") + std::string(field.value());
    }
    request.body = std::move(message.body());
    request.clientAddress = shared_.clients.resolve(peer_, request.header("x-forwarded-for"));
    keepAlive_ = message.keep_alive() && !shared_.stopping;
    counted_ = true;
    ++shared_.requestsInProgress;

    const bool headOnly = request.method == "HEAD";
    asio::post(
        shared_.handlers, [self = shared_from_this(), request = std::move(request), headOnly]() mutable {
            auto response = self->shared_.routes.dispatch(request);
            if (self->shared_.settings.accessLog) {
                logLine(request.method + " " + request.path + " " + std::to_string(response.status));
            }
            asio::post(self->stream_.get_executor(),
                       [self, response = std::move(response), headOnly] { self->write(response, headOnly); });
        });
}

void HttpConnection::write(const HttpResponse& response, bool headOnly) {
    answer_ = {};
    answer_.version(11);
    answer_.result(static_cast<unsigned>(response.status));
    for (const auto& [name, value] : response.headers) {
        answer_.insert(name, value);
    }
    if (!response.contentType.empty()) {
        answer_.set(http::field::content_type, response.contentType);
    }
    answer_.body() = response.body;
    answer_.keep_alive(keepAlive_);
    answer_.prepare_payload();
    if (headOnly) {
        answer_.body().clear();
    }
    stream_.expires_after(std::chrono::seconds(shared_.settings.requestTimeoutSeconds));
    http::async_write(stream_, answer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (self->counted_) {
            self->counted_ = false;
            --self->shared_.requestsInProgress;
        }
        if (error || !self->keepAlive_) {
            self->close();
            return;
        }
        self->waitForRequest();
    });
}

// For requests refused before they reach a route: the rest of the request stays
// unread, so the connection cannot be reused.
void HttpConnection::answerAndClose(int status) {
    keepAlive_ = false;
    HttpResponse response;
    answerError(response, status, statusMessage(status));
    if (shared_.settings.accessLog) {
        const auto target = parser_ ? std::string(parser_->get().target()) : std::string();
        logLine("Refused " + target + " " + std::to_string(status));
    }
    write(response, false);
}

void HttpConnection::close() {
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

} // namespace avilune::server
