/*
 * A single thread accepts loopback connections one at a time and speaks a small SMTP dialogue on
 * each, recording every mail that completes DATA. The thread and the test threads share begun_,
 * delivered_, released_ and stopping_ under one mutex. The changed_ condition wakes both the
 * waiting test calls and a held relay. The destructor sets stopping_ and shuts the listener, which
 * ends serve and lets the thread be joined.
 */
#include "fake_smtp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace avilune::server::testing {

namespace {

// Port 0 lets the system choose a free port, which getsockname then reads back into port.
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
    // MSG_NOSIGNAL keeps a peer that has gone from raising SIGPIPE; the result is ignored, and a
    // lost peer shows up on the next read.
    [[maybe_unused]] const auto sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Reads up to and including CRLF; false when the peer has gone.
bool readLine(int fd, std::string& buffer, std::string& line) {
    // Bytes after the first CRLF stay in buffer for the next call: "EHLO x\r\nMAIL" gives "EHLO x"
    // and leaves "MAIL".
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

// Returns the text between the first open and the next close, so "MAIL FROM:<a@b>" gives "a@b"; if
// either is not found, the whole text comes back.
std::string between(const std::string& text, char open, char close) {
    const auto first = text.find(open);
    const auto last = text.find(close, first);
    return first == std::string::npos || last == std::string::npos ? text
                                                                   : text.substr(first + 1, last - first - 1);
}

} // namespace

FakeSmtpRelay::FakeSmtpRelay(Behaviour behaviour) : behaviour_(behaviour) {
    listener_ = boundLoopbackSocket(port_);
    ::listen(listener_, 16);
    // Started only after listen, so a client may connect as soon as the constructor returns.
    thread_ = std::thread([this] { serve(); });
}

FakeSmtpRelay::~FakeSmtpRelay() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a serve call waiting on a held relay sees it when notified.
        stopping_ = true;
    }
    changed_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    // shutdown makes the blocked accept fail, so serve returns and join cannot hang; the listener
    // is closed only after that.
    thread_.join();
    ::close(listener_);
}

FakeSmtpRelay::Session FakeSmtpRelay::received() {
    std::unique_lock lock(mutex_);
    // Returns an empty Session when the relay stops before any mail was delivered.
    changed_.wait(lock, [this] { return !delivered_.empty() || stopping_; });
    return delivered_.empty() ? Session{} : delivered_.front();
}

void FakeSmtpRelay::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

bool FakeSmtpRelay::waitForMails(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Returns the predicate's value when the wait ends, so false means fewer than count mails
    // arrived in time.
    return changed_.wait_for(lock, timeout, [&] { return delivered_.size() >= count; });
}

std::vector<FakeSmtpRelay::Session> FakeSmtpRelay::mails() {
    std::lock_guard lock(mutex_);
    return delivered_;
}

int FakeSmtpRelay::sessionsBegun() {
    std::lock_guard lock(mutex_);
    return begun_;
}

int FakeSmtpRelay::unusedPort() {
    int port = 0;
    ::close(boundLoopbackSocket(port));
    return port;
}

void FakeSmtpRelay::serve() {
    for (;;) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        // accept fails once the destructor shuts the listener down, which ends the thread.
        if (fd < 0) {
            return;
        }
        bool refuse = false;
        {
            std::unique_lock lock(mutex_);
            // begun_ counts every accepted connection: with refuseFirst = 2, connections 0 and 1
            // are refused and connection 2 is served.
            refuse = begun_++ < behaviour_.refuseFirst;
            changed_.notify_all();
            // A held relay stops here after accepting, before any greeting, until release() or the
            // destructor wakes it.
            changed_.wait(lock, [this] { return !behaviour_.held || released_ || stopping_; });
        }
        converse(fd, refuse);
        ::close(fd);
    }
}

void FakeSmtpRelay::converse(int fd, bool refuse) {
    std::string buffer;
    std::string line;
    Session session;
    sendLine(fd, "220 fake relay ready");
    while (readLine(fd, buffer, line)) {
        // Commands are told apart by their first four characters only.
        const auto verb = line.substr(0, 4);
        if (verb == "EHLO") {
            sendLine(fd, "250-fake relay");
            sendLine(fd, "250 8BITMIME");
        } else if (verb == "MAIL" && refuse) {
            sendLine(fd, "451 4.3.0 try again later");
        } else if (verb == "MAIL") {
            session.sender = between(line, '<', '>');
            sendLine(fd, "250 sender ok");
        } else if (verb == "RCPT") {
            session.recipients.push_back(between(line, '<', '>'));
            sendLine(fd, "250 recipient ok");
        } else if (verb == "DATA") {
            sendLine(fd, "354 end with a lone dot");
            // Collects the message until a line holding only a dot, putting back the CRLF that
            // readLine removed.
            while (readLine(fd, buffer, line) && line != ".") {
                session.data += line + "\r\n";
            }
            sendLine(fd, "250 queued");
            // The mail is recorded after the 250 is sent, and waiting callers are woken.
            std::lock_guard lock(mutex_);
            delivered_.push_back(session);
            changed_.notify_all();
        } else if (verb == "QUIT") {
            sendLine(fd, "221 bye");
            break;
        } else {
            // Any other command, such as RSET or NOOP, is simply accepted.
            sendLine(fd, "250 ok");
        }
    }
}

} // namespace avilune::server::testing
