#pragma once

#include <string>
#include <thread>
#include <vector>

namespace avilune::server::testing {

// Accepts one SMTP session on a loopback port and records what it was given.
class FakeSmtpRelay {
public:
    struct Session {
        std::string sender;
        std::vector<std::string> recipients;
        std::string data;
    };

    FakeSmtpRelay();
    ~FakeSmtpRelay();
    FakeSmtpRelay(const FakeSmtpRelay&) = delete;
    FakeSmtpRelay& operator=(const FakeSmtpRelay&) = delete;

    int port() const { return port_; }
    // Waits for the session to end.
    Session received();

    // A loopback port nothing listens on (bound, read and released).
    static int unusedPort();

private:
    void serve();

    int listener_ = -1;
    int port_ = 0;
    Session session_;
    std::thread thread_;
};

} // namespace avilune::server::testing
