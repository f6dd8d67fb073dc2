/*
 * Opens a blocking TCP connection from a chosen loopback address to a test server and lets a test
 * write raw bytes and read or wait with deadlines. send repeats until every byte is written.
 * receive gathers answers until close or timeout. closedWithin drains input until the peer closes.
 * statusOf reads the code from the start of an HTTP answer.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace avilune::server::testing {

RawConnection::RawConnection(int port, const std::string& from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // Binding to the given source address with port 0 makes the server see the connection as
    // coming from that address; the system picks the local port.
    if (fd_ < 0 || ::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof(source)) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot connect from " + from);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot connect to the test server");
    }
}

RawConnection::~RawConnection() {
    ::close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    // A single send may write only part of the bytes, so the loop continues from where it stopped.
    while (sent < bytes.size()) {
        const auto done = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(done);
    }
    return true;
}

std::string RawConnection::receive(int timeoutMs) {
    std::string received;
    // One deadline for the whole call, recomputed on each pass, so the total wait stays within
    // timeoutMs however many chunks arrive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return received;
        }
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            return received;
        }
        char chunk[4096];
        const auto got = ::recv(fd_, chunk, sizeof(chunk), 0);
        // Zero means the server closed the connection; what arrived before then is returned.
        if (got <= 0) {
            return received;
        }
        received.append(chunk, static_cast<std::size_t>(got));
    }
}

bool RawConnection::closedWithin(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[4096];
        // Data that arrives is read and dropped; only a return of 0 or an error counts as closed.
        if (::recv(fd_, chunk, sizeof(chunk), 0) <= 0) {
            return true;
        }
    }
}

// For "HTTP/1.1 404 Not Found" it takes characters 9 to 11, giving 404; text shorter than 12
// characters or not starting with "HTTP/1." gives 0.
int statusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) {
        return 0;
    }
    return std::stoi(answer.substr(9, 3));
}

} // namespace avilune::server::testing
