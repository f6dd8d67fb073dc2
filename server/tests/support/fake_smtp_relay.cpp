#include "fake_smtp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace avilune::server::testing {

namespace {

int boundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

void sendLine(int fd, const std::string& line) {
    const auto text = line + "\r\n";
    [[maybe_unused]] const auto sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Reads up to and including CRLF; false when the peer has gone.
bool readLine(int fd, std::string& buffer, std::string& line) {
    for (;;) {
        const auto end = buffer.find("\r\n");
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            return true;
        }
        char chunk[1024];
        const auto got = ::recv(fd, chunk, sizeof(chunk), 0);
        if (got <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string between(const std::string& text, char open, char close) {
    const auto first = text.find(open);
    const auto last = text.find(close, first);
    return first == std::string::npos || last == std::string::npos ? text
                                                                   : text.substr(first + 1, last - first - 1);
}

} // namespace

FakeSmtpRelay::FakeSmtpRelay() {
    listener_ = boundLoopbackSocket(port_);
    ::listen(listener_, 1);
    thread_ = std::thread([this] { serve(); });
}

FakeSmtpRelay::~FakeSmtpRelay() {
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) {
        thread_.join();
    }
    ::close(listener_);
}

FakeSmtpRelay::Session FakeSmtpRelay::received() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return session_;
}

int FakeSmtpRelay::unusedPort() {
    int port = 0;
    ::close(boundLoopbackSocket(port));
    return port;
}

void FakeSmtpRelay::serve() {
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) {
        return;
    }
    std::string buffer;
    std::string line;
    sendLine(fd, "220 fake relay ready");
    while (readLine(fd, buffer, line)) {
        const auto verb = line.substr(0, 4);
        if (verb == "EHLO") {
            sendLine(fd, "250-fake relay");
            sendLine(fd, "250 8BITMIME");
        } else if (verb == "MAIL") {
            session_.sender = between(line, '<', '>');
            sendLine(fd, "250 sender ok");
        } else if (verb == "RCPT") {
            session_.recipients.push_back(between(line, '<', '>'));
            sendLine(fd, "250 recipient ok");
        } else if (verb == "DATA") {
            sendLine(fd, "354 end with a lone dot");
            while (readLine(fd, buffer, line) && line != ".") {
                session_.data += line + "\r\n";
            }
            sendLine(fd, "250 queued");
        } else if (verb == "QUIT") {
            sendLine(fd, "221 bye");
            break;
        } else {
            sendLine(fd, "250 ok");
        }
    }
    ::close(fd);
}

} // namespace avilune::server::testing
