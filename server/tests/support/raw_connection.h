#pragma once

#include <string>

namespace avilune::server::testing {

// A plain TCP connection to a loopback port, for requests no HTTP client would send:
// dripped, oversized or malformed.
class RawConnection {
public:
    explicit RawConnection(int port);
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
