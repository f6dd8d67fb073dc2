/*
 * Turns a route's HttpResponse into a Beast HTTP/1.1 response for the connection, setting headers,
 * content type, Content-Length and Connection from the arguments.
 */
#include "http/wire_answer.h"

namespace avilune::server {

namespace http = boost::beast::http;

WireAnswer wireAnswer(const HttpResponse& response, bool keepAlive, bool headOnly) {
    WireAnswer answer;
    answer.version(11);
    answer.result(static_cast<unsigned>(response.status));
    for (const auto& [name, value] : response.headers) {
        answer.insert(name, value);
    }
    if (!response.contentType.empty()) {
        answer.set(http::field::content_type, response.contentType);
    }
    answer.body() = response.body;
    answer.keep_alive(keepAlive);
    // The length is computed from the full body before a HEAD answer drops it, so HEAD reports the
    // GET length.
    answer.prepare_payload();
    if (headOnly) {
        answer.body().clear();
    }
    return answer;
}

} // namespace avilune::server
