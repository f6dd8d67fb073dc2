#include "http/http_connection.h"

#include "core/log.h"
#include "http/request_dispatch.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <chrono>

namespace avilune::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;

namespace {

// The first read of a keep-alive wait; the rest of the request follows under the
// request deadline.
constexpr std::size_t firstReadBytes = 1024;
constexpr std::size_t readBytes = 16 * 1024;

} // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, HttpServerShared& shared, std::string peer,
                               ConnectionRegistry::Id id)
    : stream_(std::move(socket)), shared_(shared), peer_(std::move(peer)), id_(id), reader_(shared.settings) {
}

HttpConnection::~HttpConnection() {
    if (counted_) {
        --shared_.requestsInProgress;
    }
    shared_.connections.release(id_);
}

void HttpConnection::evict() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
}

template <typename Step> void HttpConnection::guarded(Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        logLine("Connection from " + peer_ + " closed after an error: " + error.what());
        close();
    } catch (...) {
        logLine("Connection from " + peer_ + " closed after an unknown error");
        close();
    }
}

void HttpConnection::start() {
    guarded([this] {
        beast::error_code ignored;
        stream_.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
        waitForRequest();
    });
}

void HttpConnection::waitForRequest() {
    if (shared_.stopping) {
        close();
        return;
    }
    reader_.start();
    shared_.connections.waiting(id_);
    if (reader_.buffer().size() > 0) {
        readRequest();
        return;
    }
    stream_.expires_after(std::chrono::seconds(shared_.settings.keepAliveTimeoutSeconds));
    stream_.async_read_some(reader_.buffer().prepare(std::min(firstReadBytes, reader_.room())),
                            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                                self->guarded([&] {
                                    if (error) {
                                        self->close();
                                        return;
                                    }
                                    self->reader_.buffer().commit(bytes);
                                    self->readRequest();
                                });
                            });
}

void HttpConnection::readRequest() {
    // The deadline runs from the request's first byte and covers the whole of it.
    stream_.expires_after(std::chrono::seconds(shared_.settings.requestTimeoutSeconds));
    continueRequest();
}

void HttpConnection::continueRequest() {
    switch (reader_.parse()) {
    case RequestReader::State::complete:
        handle();
        return;
    case RequestReader::State::refused:
        answerAndClose(reader_.refusal());
        return;
    case RequestReader::State::needMore:
        break;
    }
    if (reader_.takeContinueWanted()) {
        // The client waits for this before it sends the body.
        static const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(stream_, asio::buffer(interim),
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->guarded([&] {
                                  if (error) {
                                      self->close();
                                      return;
                                  }
                                  self->continueRequest();
                              });
                          });
        return;
    }
    stream_.async_read_some(reader_.buffer().prepare(std::min(readBytes, reader_.room())),
                            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                                self->guarded([&] {
                                    // Timed out, closed or reset before the request was whole.
                                    if (error) {
                                        self->close();
                                        return;
                                    }
                                    self->reader_.buffer().commit(bytes);
                                    self->continueRequest();
                                });
                            });
}

void HttpConnection::handle() {
    if (!shared_.connections.answering(id_)) {
        // The client already holds its share of the connections being answered.
        answerAndClose(503);
        return;
    }
    auto request = reader_.takeRequest();
    request.clientAddress = shared_.clients.resolve(peer_, request.header("x-forwarded-for"));
    keepAlive_ = reader_.keepAlive() && !shared_.stopping;
    counted_ = true;
    ++shared_.requestsInProgress;

    const bool headOnly = request.method == "HEAD";
    asio::post(shared_.handlers, [self = shared_from_this(), request = std::move(request),
                                  headOnly]() mutable {
        // Nothing may escape into the handler pool, where it would end the process; a
        // connection left without its answer is closed by its deadline.
        try {
            auto response = answerRequest(self->shared_.routes, request, self->shared_.settings.accessLog);
            asio::post(self->stream_.get_executor(), [self, response = std::move(response), headOnly] {
                self->guarded([&] { self->write(response, headOnly); });
            });
        } catch (...) {
            logLine("Connection from " + self->peer_ + " left without an answer after an error");
        }
    });
}

void HttpConnection::write(const HttpResponse& response, bool headOnly) {
    answer_ = wireAnswer(response, keepAlive_, headOnly);
    // A client that does not read its answers holds a socket full of unsent data: it
    // gets a short time of its own, and meanwhile the connection may be evicted.
    shared_.connections.writing(id_);
    stream_.expires_after(std::chrono::seconds(shared_.settings.writeTimeoutSeconds));
    http::async_write(stream_, answer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->guarded([&] {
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
    });
}

// For requests refused before they reach a route: the rest of the request stays
// unread, so the connection cannot be reused.
void HttpConnection::answerAndClose(int status) {
    keepAlive_ = false;
    if (shared_.settings.accessLog) {
        logLine("Refused " + reader_.target() + " " + std::to_string(status));
    }
    write(refusalAnswer(status), false);
}

void HttpConnection::close() {
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

} // namespace avilune::server
