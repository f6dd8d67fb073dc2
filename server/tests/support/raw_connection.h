#pragma once

#include <string>

namespace avilune::server::testing {

// A plain TCP connection to a loopback port, for requests no HTTP client would send:
// dripped, oversized or malformed.
class RawConnection {
public:
    // from: the loopback address to connect from (any of 127.0.0.0/8), to play several
    // clients on one machine.
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes);
    // Everything the server sends until it closes the connection or timeoutMs pass.
    std::string receive(int timeoutMs);
    // Whether the server closed the connection within timeoutMs (reading and dropping
    // whatever it sent first).
    bool closedWithin(int timeoutMs);

private:
    int fd_ = -1;
};

// The status code of the first answer in the text, or 0.
int statusOf(const std::string& answer);

} // namespace avilune::server::testing
