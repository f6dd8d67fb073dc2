#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace avilune::server::testing {

// An SMTP relay on a loopback port that records what it is given. It serves one session
// after another until destroyed.
class FakeSmtpRelay {
public:
    struct Session {
        std::string sender;
        std::vector<std::string> recipients;
        std::string data;
    };
    struct Behaviour {
        // Sessions refused with a temporary failure before a mail is accepted.
        int refuseFirst = 0;
        // Greets no client until release() is called: a relay that does not answer.
        bool held = false;
    };

    FakeSmtpRelay() : FakeSmtpRelay(Behaviour{}) {}
    explicit FakeSmtpRelay(Behaviour behaviour);
    ~FakeSmtpRelay();
    FakeSmtpRelay(const FakeSmtpRelay&) = delete;
    FakeSmtpRelay& operator=(const FakeSmtpRelay&) = delete;

    int port() const { return port_; }
    // Waits for the first session that delivered a mail to end.
    Session received();
    // Lets a held relay answer.
    void release();
    // Waits until count mails were delivered; false when the time ran out.
    bool waitForMails(std::size_t count, std::chrono::milliseconds timeout);
    std::vector<Session> mails();
    // Sessions begun so far, delivered or not.
    int sessionsBegun();

    // A loopback port nothing listens on (bound, read and released).
    static int unusedPort();

private:
    void serve();
    void converse(int fd, bool refuse);

    Behaviour behaviour_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool stopping_ = false;
    int begun_ = 0;
    std::vector<Session> delivered_;
    std::thread thread_;
};

} // namespace avilune::server::testing
