// Measures sign-ins per second and the latency of profile.php, alone and while
// sign-ins keep the password hashing busy. Everything runs on 127.0.0.1 against a
// server started in this process with a scratch SQLite database (or the database
// given with --database-url), with the production Argon2id cost unless told otherwise.
// Request counts are bounded and a deadline stops every loop.
#include "core/clock.h"
#include "core/log.h"
#include "security/secrets.h"
#include "server_app.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <thread>

using namespace avilune::server;
using Clockwork = std::chrono::steady_clock;

namespace {

// The defaults apply unless a flag overrides them. The Argon2 cost keeps Argon2Cost's own defaults
// unless set.
struct Options {
    int signIns = 200;
    int profileRequests = 20000;
    int signInClients = 8;
    int profileClients = 8;
    int deadlineSeconds = 180;
    std::string databaseUrl;
    Argon2Cost cost;
};

struct Account {
    std::string email;
    std::string password;
    std::string token;
};

// The count flags are found through a map of pointers into options, and each is clamped to
// 1–100000. The Argon2 values are taken as given.
Options parseOptions(int argc, char** argv) {
    Options options;
    const std::map<std::string, int*> counts = {{"--sign-ins", &options.signIns},
                                                {"--profile-requests", &options.profileRequests},
                                                {"--sign-in-clients", &options.signInClients},
                                                {"--profile-clients", &options.profileClients},
                                                {"--deadline-seconds", &options.deadlineSeconds}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (const auto count = counts.find(name); count != counts.end()) {
            *count->second = std::clamp(std::stoi(argv[i + 1]), 1, 100000);
        } else if (name == "--database-url") {
            options.databaseUrl = argv[i + 1];
        } else if (name == "--argon2-operations") {
            options.cost.operations = std::stoull(argv[i + 1]);
        } else if (name == "--argon2-memory-kib") {
            options.cost.memoryKib = std::stoull(argv[i + 1]);
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    return options;
}

// Nearest rank with rounding: with 100 values, 0.99 picks index 98 and 0.5 picks index 50. An
// empty list gives 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

double millisecondsSince(Clockwork::time_point start) {
    return std::chrono::duration<double, std::milli>(Clockwork::now() - start).count();
}

httplib::Client loopbackClient(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(60);
    return client;
}

// Runs `clients` threads; each calls step(client, thread index) until it returns false.
template <typename Step> void runClients(int clients, int port, Step step) {
    std::vector<std::thread> threads;
    for (int index = 0; index < clients; ++index) {
        threads.emplace_back([&, index] {
            auto client = loopbackClient(port);
            while (step(client, index)) {
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

// Each client comes from an address of its own, as the server's per-client limits
// expect; the server trusts the loopback address as the proxy that names it.
httplib::Headers clientAddress(int client) {
    return {{"X-Forwarded-For", "10.2.0." + std::to_string(client + 1)}};
}

std::string signInBody(const Account& account) {
    return nlohmann::json{{"email", account.email}, {"password", account.password}}.dump();
}

} // namespace

int main(int argc, char** argv) {
    try {
        const auto options = parseOptions(argc, argv);
        setLogEnabled(false);
        // A random eight-character prefix of a session token keeps the scratch folder apart from
        // other runs.
        const auto scratch =
            std::filesystem::temp_directory_path() / ("avilune-bench-" + newSessionToken().substr(0, 8));
        Settings settings;
        settings.listenAddress = "127.0.0.1";
        // Port 0 lets the system choose, and bind() returns the port actually chosen.
        settings.port = 0;
        settings.accessLog = false;
        settings.dataDir = scratch;
        settings.databaseUrl = options.databaseUrl;
        settings.argon2 = options.cost;
        settings.trustedProxies = {"127.0.0.1"};
        ServerApp app(settings, std::make_shared<SystemClock>());
        const int port = app.bind();
        // serve() blocks on its own thread until stop() is called at the end.
        std::thread serving([&app] { app.serve(); });
        const auto deadline = Clockwork::now() + std::chrono::seconds(options.deadlineSeconds);
        const auto inTime = [&deadline] { return Clockwork::now() < deadline; };

        // Sized to the larger client count, so every sign-in client and every profile client index
        // has an account.
        std::vector<Account> accounts(
            static_cast<std::size_t>(std::max(options.signInClients, options.profileClients)));
        // Each thread registers exactly one account (its own index) and then returns false to
        // stop.
        runClients(static_cast<int>(accounts.size()), port, [&](httplib::Client& client, int index) {
            auto& account = accounts[static_cast<std::size_t>(index)];
            account = {"bench" + std::to_string(index) + "@example.com",
                       "bench-password-" + std::to_string(index), ""};
            const auto answer = client.Post("/api/register.php", clientAddress(index),
                                            nlohmann::json{{"username", "bench" + std::to_string(index)},
                                                           {"email", account.email},
                                                           {"password", account.password}}
                                                .dump(),
                                            "application/json");
            if (!answer || answer->status != 200) {
                throw std::runtime_error("registration failed");
            }
            account.token = nlohmann::json::parse(answer->body)["user"]["auth_token"];
            return false;
        });

        std::printf("avilune-server benchmark on 127.0.0.1, %s, Argon2id %llu passes / %zu KiB, %u cores\n",
                    options.databaseUrl.empty() ? "SQLite" : "PostgreSQL", options.cost.operations,
                    options.cost.memoryKib, std::thread::hardware_concurrency());

        // 1. Sign-ins only.
        std::atomic<int> issued{0};
        // One failure count shared by all three phases; it decides the exit status.
        std::atomic<int> failures{0};
        // One latency list per thread avoids locking. The lists are merged after the phase.
        std::vector<std::vector<double>> signInLatency(static_cast<std::size_t>(options.signInClients));
        auto start = Clockwork::now();
        runClients(options.signInClients, port, [&](httplib::Client& client, int index) {
            // issued++ hands out numbered slots across all threads. With 200 sign-ins, the 201st
            // and later claims return false, so at most 200 requests are sent.
            if (issued++ >= options.signIns || !inTime()) {
                return false;
            }
            const auto& account = accounts[static_cast<std::size_t>(index)];
            const auto sent = Clockwork::now();
            const auto answer =
                client.Post("/api/login.php", clientAddress(index), signInBody(account), "application/json");
            failures += !answer || answer->status != 200;
            signInLatency[static_cast<std::size_t>(index)].push_back(millisecondsSince(sent));
            return true;
        });
        // Sign-ins per second divide the count by the wall time of the whole phase.
        const double signInSeconds = millisecondsSince(start) / 1000.0;
        std::vector<double> allSignIns;
        for (const auto& latencies : signInLatency) {
            allSignIns.insert(allSignIns.end(), latencies.begin(), latencies.end());
        }
        std::printf(
            "sign-ins: %zu by %d clients in %.1f s = %.1f sign-ins/s (latency p50 %.0f ms, p99 %.0f ms)\n",
            allSignIns.size(), options.signInClients, signInSeconds,
            static_cast<double>(allSignIns.size()) / signInSeconds, percentile(allSignIns, 0.5),
            percentile(allSignIns, 0.99));

        // 2. and 3. profile.php alone, then while sign-ins run.
        const auto profileRun = [&](const char* label, bool withSignIns) {
            // State local to one run. The second run starts again from zero, except for failures.
            std::atomic<int> profiles{0};
            std::atomic<bool> profilesDone{false};
            std::atomic<int> concurrentSignIns{0};
            std::vector<std::vector<double>> latency(static_cast<std::size_t>(options.profileClients));
            // The sign-in clients run inside their own thread while this thread runs the profile
            // clients, so both loads overlap.
            std::thread load([&] {
                if (!withSignIns) {
                    return;
                }
                runClients(options.signInClients, port, [&](httplib::Client& client, int index) {
                    // Stops when the profile clients are done, at the deadline, or after 10 ×
                    // signIns sign-ins (2000 with the defaults).
                    if (profilesDone || !inTime() || concurrentSignIns >= options.signIns * 10) {
                        return false;
                    }
                    const auto answer = client.Post("/api/login.php", clientAddress(index),
                                                    signInBody(accounts[static_cast<std::size_t>(index)]),
                                                    "application/json");
                    failures += !answer || answer->status != 200;
                    ++concurrentSignIns;
                    return true;
                });
            });
            if (withSignIns) {
                // Let the hashing threads fill up before measuring.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            runClients(options.profileClients, port, [&](httplib::Client& client, int index) {
                // The same claim counter as in the sign-in phase caps the profile requests at
                // profileRequests.
                if (profiles++ >= options.profileRequests || !inTime()) {
                    return false;
                }
                auto headers = clientAddress(index);
                headers.emplace("Authorization", "Bearer " + accounts[static_cast<std::size_t>(index)].token);
                headers.emplace("Accept", "application/json");
                const auto sent = Clockwork::now();
                const auto answer = client.Get("/api/profile.php", headers);
                failures += !answer || answer->status != 200;
                latency[static_cast<std::size_t>(index)].push_back(millisecondsSince(sent));
                return true;
            });
            // Tells the sign-in load to stop. Each sign-in thread finishes its current request
            // before join returns.
            profilesDone = true;
            load.join();
            std::vector<double> all;
            for (const auto& values : latency) {
                all.insert(all.end(), values.begin(), values.end());
            }
            std::printf("profile.php %s: %zu requests by %d clients, p50 %.2f ms, p99 %.2f ms, max %.2f ms",
                        label, all.size(), options.profileClients, percentile(all, 0.5),
                        percentile(all, 0.99), all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()));
            if (withSignIns) {
                std::printf(" (%d sign-ins meanwhile)", concurrentSignIns.load());
            }
            std::printf("\n");
        };
        // The order is fixed: the baseline first, then the same measurement under hashing load.
        profileRun("alone", false);
        profileRun("during sign-ins", true);

        std::printf("failed requests: %d%s\n", failures.load(), inTime() ? "" : " (deadline reached)");
        // stop() ends serve(), and only then can the serving thread be joined.
        app.stop();
        serving.join();
        std::filesystem::remove_all(scratch);
        // Any failed request in any phase gives exit status 1.
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "benchmark: " << error.what() << '\n';
        return 1;
    }
}
