// Load benchmark: starts the avilune-server program with the production hashing cost
// on a free loopback port, registers one account per client, then runs keep-alive
// clients that each send a fixed number of mixed requests (profile, checklist index,
// checklist files, release, and a few sign-ins). Reports per kind of request: count,
// errors, p50/p99/max latency and requests over 1 s and 100 ms, and the server's
// resident memory before, at its peak and after the run.
//
// Scenarios (--scenario) run beside the measured clients:
//   slow-read     20 addresses x 20 connections each pipeline 100 GETs of a checklist
//                 file and never read an answer; reports how many of those sockets the
//                 server still holds at the end.
//   relay-outage  mail goes to a relay on loopback that accepts connections and never
//                 answers, and the clients also ask for password resets (1 in 100
//                 requests); reports the server's failed delivery attempts.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

using Clockwork = std::chrono::steady_clock;

namespace {

// Command-line settings; a flag that is left out keeps the default shown here.
struct Options {
    std::string server;
    std::string databaseUrl;
    int clients = 100;
    int requests = 1000;
    int signInPerMille = 10;
    // Pause of each client between its requests; 0 sends them back to back.
    int pauseMs = 0;
    // The processor the server runs on, apart from this program's (-1: any).
    int serverCpu = -1;
    // "", "slow-read" or "relay-outage" (see the top of this file).
    std::string scenario;
};

// Reads the flags as name/value pairs, so a trailing flag without a value is ignored. Numbers are
// clamped: "--clients 5000" becomes 1000 and "--clients 0" becomes 1. std::stoi throws on text
// that is not a number, and main catches it and exits with 1.
Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--server") {
            options.server = value;
        } else if (name == "--database-url") {
            options.databaseUrl = value;
        } else if (name == "--clients") {
            options.clients = std::clamp(std::stoi(value), 1, 1000);
        } else if (name == "--requests") {
            options.requests = std::clamp(std::stoi(value), 1, 100000);
        } else if (name == "--pause-ms") {
            options.pauseMs = std::clamp(std::stoi(value), 0, 10000);
        } else if (name == "--sign-in-per-mille") {
            options.signInPerMille = std::clamp(std::stoi(value), 0, 1000);
        } else if (name == "--scenario") {
            // Only the two named scenarios are accepted. Leaving the flag out keeps the empty
            // default, which runs the plain benchmark.
            if (value != "slow-read" && value != "relay-outage") {
                throw std::runtime_error("unknown scenario " + value + " (slow-read, relay-outage)");
            }
            options.scenario = value;
        } else if (name == "--server-cpu") {
            // CPU_SETSIZE - 1 is the highest index that CPU_SET takes. -1 leaves the server's
            // affinity alone.
            options.serverCpu = std::clamp(std::stoi(value), -1, CPU_SETSIZE - 1);
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    // --server is the only flag that has to be given.
    if (options.server.empty()) {
        throw std::runtime_error("--server PATH_TO_avilune-server is required");
    }
    return options;
}

// Binding to port 0 makes the kernel pick an unused loopback port, and getsockname reads that port
// back. The socket is then closed, so the server can bind the same number itself.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Each client comes from an address of its own, as the server's per-client limits
// expect; the server trusts the loopback address as the proxy that names it.
httplib::Headers clientAddress(int client) {
    return {
        {"X-Forwarded-For", "10.1." + std::to_string(client / 250) + "." + std::to_string(client % 250 + 1)}};
}

// Takes the first headers by value and returns the merged copy. httplib::Headers is a multimap, so
// a key already present gains a second value instead of being replaced.
httplib::Headers with(httplib::Headers headers, const httplib::Headers& more) {
    headers.insert(more.begin(), more.end());
    return headers;
}

// The VmRSS value is in kB. std::stol skips the spaces after the label and stops at " kB". Returns
// 0 when the status file cannot be read or has no VmRSS line.
long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// Takes the vector by value, so sorting leaves the caller's copy alone. An empty list reports 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank. With 100 values, 0.99 gives 98.01 + 0.5, which truncates to
    // index 98, and 0.5 gives 49.5 + 0.5, which is index 50.
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    // Caps the index in case fraction is above 1.
    return values[std::min(rank, values.size() - 1)];
}

// A listening loopback socket that accepts every connection and never says a word: a
// mail relay that hangs.
class SilentRelay {
public:
    // The port is reserved through freeLoopbackPort before the listener exists, and SO_REUSEADDR
    // lets the listener bind to it right away.
    SilentRelay() : port_(freeLoopbackPort()) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 64) != 0) {
            throw std::runtime_error("the silent relay cannot listen");
        }
        // Keeps every accepted socket open and never reads from it or writes to it. The server's
        // SMTP client therefore waits for a greeting until its own timeout, which is 5 s in the
        // config written by main.
        accepting_ = std::thread([this] {
            for (;;) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                // accept fails once the destructor has shut down and closed the listener, and this
                // ends the thread.
                if (fd < 0) {
                    return;
                }
                std::lock_guard lock(mutex_);
                held_.push_back(fd);
            }
        });
    }
    // The order matters. Shutting the listener down unblocks accept, so join can return. The held
    // sockets are closed only after the join, when no other thread still appends to held_.
    ~SilentRelay() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        accepting_.join();
        for (const int fd : held_) {
            ::close(fd);
        }
    }
    int port() const { return port_; }
    // Takes the lock because the accepting thread may be appending at the same moment.
    std::size_t accepted() {
        std::lock_guard lock(mutex_);
        return held_.size();
    }

private:
    int port_;
    int listener_ = -1;
    std::thread accepting_;
    std::mutex mutex_;
    std::vector<int> held_;
};

// Connections that pipeline requests and never read: each sends what the kernel takes
// without blocking, then keeps the socket open until the end.
class SlowReaders {
public:
    SlowReaders(int port, int addresses, int perAddress, int requests) {
        for (int a = 0; a < addresses; ++a) {
            std::string pipelined;
            for (int r = 0; r < requests; ++r) {
                pipelined +=
                    "GET /checklists/a320.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: 10.9.0." +
                    std::to_string(a + 1) + "\r\n\r\n";
            }
            for (int c = 0; c < perAddress; ++c) {
                // The connect blocks. Only afterwards does the socket become non-blocking, so send
                // writes what fits in the buffers and returns without waiting for the server to
                // read.
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                address.sin_port = htons(static_cast<std::uint16_t>(port));
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                    ::close(fd);
                    // A refused connection is skipped, so opened() can be smaller than addresses ×
                    // perAddress.
                    continue;
                }
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                // MSG_NOSIGNAL stops a reset connection from raising SIGPIPE. A short or failed
                // send is let stand, because only the unread backlog matters.
                const auto sent = ::send(fd, pipelined.data(), pipelined.size(), MSG_NOSIGNAL);
                (void)sent;
                sockets_.push_back(fd);
            }
        }
    }
    ~SlowReaders() {
        for (const int fd : sockets_) {
            ::close(fd);
        }
    }
    std::size_t opened() const { return sockets_.size(); }
    // Sockets the server has not closed (answers it wrote may still wait unread in them).
    std::size_t stillOpen() const {
        std::size_t open = 0;
        for (const int fd : sockets_) {
            // Asks only for POLLRDHUP, so pending answers (POLLIN) do not show up. POLLHUP and
            // POLLERR are reported even without being asked for. A zero timeout makes this a
            // snapshot.
            pollfd watched{fd, POLLRDHUP, 0};
            if (::poll(&watched, 1, 0) == 0 || (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0) {
                ++open;
            }
        }
        return open;
    }

private:
    std::vector<int> sockets_;
};

// The server's side of its loopback connections, from the kernel's table: those it still
// holds (established) and those it closed whose unsent answers keep them in FIN-WAIT-1.
std::pair<int, int> serverSideStates(int port) {
    // Reads the kernel's IPv4 TCP table. Its first line is a header and is skipped below.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    int established = 0;
    int closing = 0;
    char wanted[8];
    // The local address field ends in a colon and the port as four uppercase hex digits, so port
    // 8080 gives ":1F90". An 8-byte buffer holds those five characters plus the terminator.
    std::snprintf(wanted, sizeof(wanted), ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // Matching the local port keeps only the server's own sockets. The clients' sockets have
        // ephemeral local ports.
        if (local.size() < 5 || local.substr(local.size() - 5) != wanted) {
            continue;
        }
        // In the kernel's numbering, state 01 is ESTABLISHED and 04 is FIN_WAIT1. The listening
        // socket (0A) is counted in neither.
        established += state == "01" ? 1 : 0;
        closing += state == "04" ? 1 : 0;
    }
    return {established, closing};
}

// Counts the lines that contain `part` anywhere. A file that cannot be opened gives 0.
int countLinesWith(const std::filesystem::path& file, const std::string& part) {
    std::ifstream in(file);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Results for one kind of request. errors counts missing answers and unexpected statuses; busy
// counts the refusals the server promises under load.
struct Kind {
    std::vector<double> milliseconds;
    int errors = 0;
    int busy = 0;
};

// The token stays empty if every registration attempt failed. That client's profile requests then
// count as errors.
struct Account {
    std::string email;
    std::string password;
    std::string token;
};

} // namespace

int main(int argc, char** argv) {
    try {
        const auto options = parseOptions(argc, argv);
        // A folder per process id keeps parallel runs apart. It is removed after the report.
        const auto scratch =
            std::filesystem::temp_directory_path() / ("avilune-load-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch);
        const int port = freeLoopbackPort();
        // The relay is created before the config is written, so its port can go into the config.
        std::unique_ptr<SilentRelay> relay;
        if (options.scenario == "relay-outage") {
            relay = std::make_unique<SilentRelay>();
        }
        const auto config = scratch / "server.conf";
        {
            std::ofstream out(config);
            // max_connections is at least 512, or clients + 64 when that is larger (1000 clients
            // give 1064).
            out << "data_dir = " << scratch.string() << "\nport = " << port
                << "\naccess_log = false\n"
                   "trusted_proxies = 127.0.0.1\n"
                   "max_connections = "
                << std::max(512, options.clients + 64) << "\n";
            // With no database URL given, the config names none.
            if (!options.databaseUrl.empty()) {
                out << "database_url = " << options.databaseUrl << "\n";
            }
            // Sends mail to the silent relay without TLS and with a 5 s timeout, so failed
            // deliveries pile up in the server log.
            if (relay) {
                out << "mail_transport = smtp\nsmtp_host = 127.0.0.1\nsmtp_port = " << relay->port()
                    << "\nsmtp_security = none\nsmtp_timeout_seconds = 5\n";
            }
        }
        // The child pins itself to the chosen processor and sends stderr to server.log, which the
        // relay report reads later. It then execs the server. _exit(127) ends a child whose exec
        // failed without running the parent's cleanup.
        const pid_t server = ::fork();
        if (server == 0) {
            if (options.serverCpu >= 0) {
                cpu_set_t cpus;
                CPU_ZERO(&cpus);
                CPU_SET(options.serverCpu, &cpus);
                ::sched_setaffinity(0, sizeof(cpus), &cpus);
            }
            const int log = ::open((scratch / "server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(log, STDERR_FILENO);
            ::execl(options.server.c_str(), options.server.c_str(), "--config", config.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        httplib::Client probe("127.0.0.1", port);
        // Polls about 10 s (200 × 50 ms) for any answer at all. After that the run carries on
        // either way.
        for (int i = 0; i < 200 && !probe.Get("/checklists/version.json"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }

        // Each registration thread writes only the slots it claimed, so the vector needs no lock.
        std::vector<Account> accounts(static_cast<std::size_t>(options.clients));
        {
            std::vector<std::thread> registering;
            std::atomic<int> next{0};
            // Four threads share the atomic counter. next++ hands each account index to exactly
            // one thread.
            for (int t = 0; t < 4; ++t) {
                registering.emplace_back([&] {
                    httplib::Client client("127.0.0.1", port);
                    // Gives registration 120 s to answer, since it hashes the password at full
                    // cost while other registrations compete.
                    client.set_read_timeout(120);
                    for (int i = next++; i < options.clients; i = next++) {
                        auto& account = accounts[static_cast<std::size_t>(i)];
                        account.email = "load" + std::to_string(i) + "@example.com";
                        account.password = "load-pass-" + std::to_string(i);
                        const auto body = nlohmann::json{{"username", "load" + std::to_string(i)},
                                                         {"email", account.email},
                                                         {"password", account.password}}
                                              .dump();
                        // Up to 50 attempts 100 ms apart. Any answer other than 200, such as a
                        // refusal under load, is tried again.
                        for (int attempt = 0; attempt < 50 && account.token.empty(); ++attempt) {
                            const auto answer =
                                client.Post("/api/register.php", clientAddress(i), body, "application/json");
                            if (answer && answer->status == 200) {
                                account.token = nlohmann::json::parse(answer->body)["user"]["auth_token"]
                                                    .get<std::string>();
                            } else {
                                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                            }
                        }
                    }
                });
            }
            for (auto& thread : registering) {
                thread.join();
            }
        }
        // Lets the server settle for 2 s before the baseline memory reading.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long before = residentKib(server);

        std::atomic<bool> sampling{true};
        std::atomic<long> peak{before};
        // Samples the server's memory every 20 ms. Only this thread writes peak, so reading and
        // then storing it does not lose updates.
        std::thread sampler([&] {
            while (sampling) {
                peak = std::max(peak.load(), residentKib(server));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

        std::unique_ptr<SlowReaders> slowReaders;
        if (options.scenario == "slow-read") {
            // 20 addresses × 20 connections × 100 pipelined GETs gives 400 sockets and 40,000
            // requests that are never read.
            slowReaders = std::make_unique<SlowReaders>(port, 20, 20, 100);
        }
        // 10 per mille is one reset request in every 100, and only in the relay-outage scenario.
        const int resetPerMille = options.scenario == "relay-outage" ? 10 : 0;

        std::map<std::string, Kind> kinds;
        std::mutex kindsMutex;
        const auto started = Clockwork::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < options.clients; ++c) {
            // Seeding with the client index makes each client's mix of requests the same from run
            // to run.
            clients.emplace_back([&, c] {
                const auto& account = accounts[static_cast<std::size_t>(c)];
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(60);
                std::mt19937 random(static_cast<unsigned>(c));
                int resets = 0;
                std::map<std::string, Kind> mine;
                const auto from = clientAddress(c);
                const auto bearer = with(from, {{"Authorization", "Bearer " + account.token}});
                const auto signIn =
                    nlohmann::json{{"email", account.email}, {"password", account.password}}.dump();
                static const char* files[] = {"/checklists/a320.json", "/checklists/b738.json",
                                              "/checklists/a339.json"};
                for (int r = 0; r < options.requests; ++r) {
                    // pick (0 to 999) chooses the kind by cumulative bands. With the defaults, 0–9
                    // is sign-in, 10–499 profile, 500–699 checklist index, 700–949 checklist file
                    // and 950–999 release. In relay-outage, 10–19 becomes reset requests.
                    const auto pick = static_cast<int>(random() % 1000);
                    std::string kind = pick < options.signInPerMille                   ? "sign-in"
                                       : pick < options.signInPerMille + resetPerMille ? "reset request"
                                       : pick < 500                                    ? "profile"
                                       : pick < 700                                    ? "checklist index"
                                       : pick < 950                                    ? "checklist file"
                                                                                       : "release";
                    const auto sent = Clockwork::now();
                    const auto answer = [&] {
                        if (kind == "sign-in") {
                            return client.Post("/api/login.php", from, signIn, "application/json");
                        }
                        if (kind == "reset request") {
                            // The own address (its registration mail counted as well),
                            // then addresses without an account: within the per-address
                            // code mail limit.
                            const auto email = resets++ < 2 ? account.email
                                                            : "nobody" + std::to_string(c) + "-" +
                                                                  std::to_string(r) + "@example.com";
                            return client.Post("/api/forgot_password.php", from,
                                               nlohmann::json{{"email", email}}.dump(), "application/json");
                        }
                        if (kind == "profile") {
                            return client.Get("/api/profile.php", bearer);
                        }
                        if (kind == "checklist index") {
                            return client.Get("/checklists/index.json.php", from);
                        }
                        if (kind == "checklist file") {
                            // pick % 3 spreads the checklist-file picks over the three files.
                            return client.Get(files[pick % 3], from);
                        }
                        return client.Get("/checklists/version.json", from);
                    }();
                    // Each thread keeps results in its own map and merges them under the lock once
                    // at the end, so the request loop takes no lock.
                    auto& record = mine[kind];
                    record.milliseconds.push_back(
                        std::chrono::duration<double, std::milli>(Clockwork::now() - sent).count());
                    // Refusals the server promises under load: no hashing place for a
                    // sign-in, a used-up code mail limit for a reset request.
                    if (answer && ((answer->status == 503 && kind == "sign-in") ||
                                   (answer->status == 429 && kind == "reset request"))) {
                        ++record.busy;
                    } else if (!answer || answer->status != 200) {
                        ++record.errors;
                    }
                    // The pause comes after the latency is recorded, so it never shows up in the
                    // figures.
                    if (options.pauseMs > 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(options.pauseMs));
                    }
                }
                std::lock_guard lock(kindsMutex);
                for (auto& [name, record] : mine) {
                    auto& total = kinds[name];
                    total.milliseconds.insert(total.milliseconds.end(), record.milliseconds.begin(),
                                              record.milliseconds.end());
                    total.errors += record.errors;
                    total.busy += record.busy;
                }
            });
        }
        for (auto& thread : clients) {
            thread.join();
        }
        // The duration covers only the clients, not the 7 s wait that follows.
        const double seconds = std::chrono::duration<double>(Clockwork::now() - started).count();
        // The after reading is taken 7 s after the last client ends, and the sampler keeps
        // following the peak until then.
        std::this_thread::sleep_for(std::chrono::seconds(7));
        sampling = false;
        sampler.join();
        const long after = residentKib(server);

        // The request rate counts every request sent, errors and busy refusals included.
        std::printf(
            "%d keep-alive clients x %d requests, %d ms pause, in %.1f s (%.0f requests/s), database: %s\n",
            options.clients, options.requests, options.pauseMs, seconds,
            options.clients * options.requests / seconds,
            options.databaseUrl.empty() ? "SQLite" : "PostgreSQL");
        std::printf("%-16s %7s %7s %5s %9s %9s %9s %7s %7s\n", "kind", "count", "errors", "busy", "p50 ms",
                    "p99 ms", "max ms", ">100ms", ">1s");
        // std::map prints the kinds in alphabetical order. A kind enters the map only with at
        // least one latency, so max_element never returns end.
        for (const auto& [name, record] : kinds) {
            const auto over = [&](double limit) {
                return std::count_if(record.milliseconds.begin(), record.milliseconds.end(),
                                     [limit](double ms) { return ms > limit; });
            };
            std::printf("%-16s %7zu %7d %5d %9.2f %9.2f %9.1f %7ld %7ld\n", name.c_str(),
                        record.milliseconds.size(), record.errors, record.busy,
                        percentile(record.milliseconds, 0.5), percentile(record.milliseconds, 0.99),
                        *std::max_element(record.milliseconds.begin(), record.milliseconds.end()),
                        static_cast<long>(over(100)), static_cast<long>(over(1000)));
        }
        std::printf("server memory (RSS): before %ld KiB, peak %ld KiB, after %ld KiB\n", before, peak.load(),
                    after);
        if (slowReaders) {
            // Reads the kernel table while the server and the slow-read sockets are both still up.
            const auto [established, closing] = serverSideStates(port);
            std::printf(
                "slow-read: %zu connections pipelined 100 requests each and read nothing; at the end "
                "%zu not closed as the client sees it, the server side %d established, %d closed with "
                "answers unsent (FIN-WAIT-1)\n",
                slowReaders->opened(), slowReaders->stillOpen(), established, closing);
        }
        if (relay) {
            // Counts server.log lines that hold the server's messages for a failed attempt, a
            // message given up and one dropped.
            std::printf(
                "relay-outage: the relay accepted %zu connections and answered none; the server logged "
                "%d failed delivery attempts, %d given up, %d dropped\n",
                relay->accepted(), countLinesWith(scratch / "server.log", "not sent (attempt"),
                countLinesWith(scratch / "server.log", "Given up"),
                countLinesWith(scratch / "server.log", "Dropped"));
        }

        ::kill(server, SIGTERM);
        // waitpid reaps the server after SIGTERM, so it does not outlive the benchmark.
        int status = 0;
        ::waitpid(server, &status, 0);
        // The error_code overload stops a failed cleanup from throwing after the report has been
        // printed.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        return 0;
    } catch (const std::exception& error) {
        // Bad options and setup failures end here with exit status 1.
        std::cerr << "avilune-server-load-bench: " << error.what() << '\n';
        return 1;
    }
}
