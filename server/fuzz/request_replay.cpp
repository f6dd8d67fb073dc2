/*
 * Plays one connection's bytes through the server's request reader and route dispatch without a
 * socket, then checks the answers it collected. replayConnection alternates between parsing and
 * copying further pieces into the reader's buffer, and restarts the reader after each kept-alive
 * answer. record appends each answer's wire text and status together, so index i of both vectors
 * names the same answer. brokenPromise then walks those pairs and reports the first one that
 * breaks a rule.
 */
#include "request_replay.h"

#include "http/client_address.h"
#include "http/request_dispatch.h"
#include "http/request_reader.h"
#include "http/wire_answer.h"

#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <sstream>

namespace avilune::server::fuzzing {

namespace {

// Written as the connection writes it; false when the answer cannot be written.
bool record(ReplayResult& result, const HttpResponse& response, bool keepAlive, bool headOnly) {
    // Serialising happens before either push, so an answer that throws while being written leaves
    // neither its text nor its status behind.
    try {
        std::ostringstream wire;
        wire << wireAnswer(response, keepAlive, headOnly);
        result.answers.push_back(wire.str());
        result.statuses.push_back(response.status);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::size_t declaredLength(const std::string& answer) {
    // Parses the number after the first "Content-Length: " up to its CRLF; 16 is the length of
    // that label, so "Content-Length: 42\r\n" gives 42. An absent header gives npos, which
    // brokenPromise treats as missing.
    const auto at = answer.find("Content-Length: ");
    if (at == std::string::npos) {
        return std::string::npos;
    }
    return std::stoul(answer.substr(at + 16, answer.find("\r\n", at) - at - 16));
}

} // namespace

ReplayResult replayConnection(const Settings& settings, const RouteTable& routes, std::string_view bytes,
                              std::size_t pieceBytes, const std::string& peer) {
    ReplayResult result;
    RequestReader reader(settings);
    const ClientAddressResolver clients(settings.trustedProxies);
    reader.start();
    std::size_t offset = 0;
    for (;;) {
        // Parsing comes before feeding, so requests already in the buffer, such as pipelined ones,
        // are answered before any more bytes are copied in.
        const auto state = reader.parse();
        if (state == RequestReader::State::refused) {
            record(result, refusalAnswer(reader.refusal()), false, false);
            result.closed = true;
            return result;
        }
        if (state == RequestReader::State::complete) {
            auto request = reader.takeRequest();
            request.clientAddress = clients.resolve(peer, request.header("x-forwarded-for"));
            const bool keepAlive = reader.keepAlive();
            const bool headOnly = request.method == "HEAD";
            const auto response = answerRequest(routes, request, false);
            if (!record(result, response, keepAlive, headOnly) || !keepAlive) {
                result.closed = true;
                return result;
            }
            reader.start();
            continue;
        }
        if (offset == bytes.size()) {
            // The client stopped sending; the connection waits for the rest until its deadline.
            return result;
        }
        // The piece is the smallest of three values: the requested size (all the bytes when it is
        // 0), what is left, and the reader's room. With pieceBytes 4 and 10 bytes, it feeds 4,
        // then 4, then 2.
        const auto piece =
            std::min({pieceBytes == 0 ? bytes.size() : pieceBytes, bytes.size() - offset, reader.room()});
        auto target = reader.buffer().prepare(piece);
        std::copy_n(bytes.data() + offset, piece, static_cast<char*>(target.data()));
        reader.buffer().commit(piece);
        offset += piece;
    }
}

std::optional<std::string> brokenPromise(const ReplayResult& result) {
    for (std::size_t i = 0; i < result.statuses.size(); ++i) {
        const auto status = result.statuses[i];
        // Labels each problem by position and status, for example "answer 2 (404)".
        const auto which = "answer " + std::to_string(i + 1) + " (" + std::to_string(status) + ")";
        if (status < 100 || status > 599) {
            return which + " has no HTTP status";
        }
        if (status == 500) {
            return which + ": a handler failed unexpectedly";
        }
        const auto& answer = result.answers.at(i);
        if (!answer.starts_with("HTTP/1.1 " + std::to_string(status) + " ")) {
            return which + " does not start with its status line";
        }
        const auto headerEnd = answer.find("\r\n\r\n");
        const auto length = declaredLength(answer);
        if (headerEnd == std::string::npos || length == std::string::npos) {
            return which + " has no complete header with a Content-Length";
        }
        // These are the bytes after the blank line that ends the header. With that line found at
        // index 96 in a 110-byte answer, 110 - 96 - 4 = 10 bytes are carried.
        const auto carried = answer.size() - headerEnd - 4;
        // A HEAD answer declares the length of the GET answer and carries nothing.
        if (carried != length && carried != 0) {
            return which + " declares " + std::to_string(length) + " bytes and carries " +
                   std::to_string(carried);
        }
    }
    return std::nullopt;
}

} // namespace avilune::server::fuzzing
