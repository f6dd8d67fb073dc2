// Parallel clients: every request answered, every account stored once, limits kept.
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

constexpr int accounts = 100;
constexpr int clients = 20;

// Runs job(i) for i in [0, count) spread over the client threads.
void inParallel(int count, const std::function<void(int)>& job) {
    // Threads claim indexes through one atomic counter, so each i in [0, count) runs exactly once.
    // With 100 jobs on 20 threads, each thread keeps drawing until it gets a value of at least
    // 100. Joining before return keeps the captured counter and job alive.
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                job(i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

std::string emailOf(int i) {
    return "crew" + std::to_string(i) + "@example.com";
}

} // namespace

class ConcurrencyTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parallelRegistrationsAndSignIns() {
        // Each crew member registers from an address of their own, as the per-client
        // account limit expects.
        TestServer server([](Settings& settings) { settings.trustedProxies = {"127.0.0.1"}; });
        std::vector<int> registerStatus(accounts);
        std::vector<std::int64_t> ids(accounts);
        inParallel(accounts, [&](int i) {
            const auto answer = server.api()
                                    .from("198.51.100." + std::to_string(i + 1))
                                    .post("/api/register.php", {{"username", "crew" + std::to_string(i)},
                                                                {"email", emailOf(i)},
                                                                {"password", "secret-" + std::to_string(i)}});
            // Each thread writes only its own slot, so the result vectors need no lock. An id of 0
            // marks a failed request.
            registerStatus[i] = answer.status;
            ids[i] = answer.status == 200 ? answer.body["user"]["id"].get<std::int64_t>() : 0;
        });
        std::vector<int> signInStatus(accounts);
        std::vector<std::int64_t> signedInIds(accounts);
        inParallel(accounts, [&](int i) {
            const auto answer = server.api().post(
                "/api/login.php", {{"email", emailOf(i)}, {"password", "secret-" + std::to_string(i)}});
            signInStatus[i] = answer.status;
            signedInIds[i] = answer.status == 200 ? answer.body["user"]["id"].get<std::int64_t>() : 0;
        });

        QCOMPARE(std::count(registerStatus.begin(), registerStatus.end(), 200), std::ptrdiff_t{accounts});
        QCOMPARE(std::count(signInStatus.begin(), signInStatus.end(), 200), std::ptrdiff_t{accounts});
        // Sign-ins must return the very ids that registration handed out, and those ids must all
        // differ.
        QCOMPARE(signedInIds, ids);
        QCOMPARE(std::set<std::int64_t>(ids.begin(), ids.end()).size(), std::size_t{accounts});
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{accounts});
        QCOMPARE(countRows(server.database(), "SELECT COUNT(DISTINCT email_key) FROM users"),
                 std::int64_t{accounts});
        // Two sessions per account: one from registering and one from signing in.
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM sessions"), std::int64_t{2 * accounts});
        for (int i = 0; i < accounts; i += 25) {
            // Samples accounts 0, 25, 50 and 75, and each must have received exactly one mail.
            QCOMPARE(server.mailCount(emailOf(i)), 1);
        }
    }

    void racingRegistrationsOfOneAddress() {
        TestServer server;
        std::vector<int> status(clients);
        // Twenty parallel registrations of one address under different usernames: exactly one
        // succeeds, the other 19 get 409, and one user row exists.
        inParallel(clients, [&](int i) {
            status[i] = server.api()
                            .post("/api/register.php", {{"username", "twin" + std::to_string(i)},
                                                        {"email", "twin@example.com"},
                                                        {"password", "secret1"}})
                            .status;
        });
        QCOMPARE(std::count(status.begin(), status.end(), 200), std::ptrdiff_t{1});
        QCOMPARE(std::count(status.begin(), status.end(), 409), std::ptrdiff_t{clients - 1});
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{1});
    }

    void instancesSharingADatabaseActAsOne() {
        TestServer first;
        // Built from the first server, the second shares its database, so a code issued by one
        // instance is accepted by the other.
        TestServer second(first);
        const auto account = first.registerAccount("roamer", false);
        const auto code = first.latestCode(account.email);
        QCOMPARE(
            second.api().post("/api/verify_email.php", {{"email", account.email}, {"code", code}}).status,
            200);
        QCOMPARE(second.api().get("/api/profile.php", account.token).body["user"]["email_verified"],
                 json(true));

        // Sign-in attempts counted by either instance add up.
        const json wrong{{"email", account.email}, {"password", "not-it"}};
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Odd attempts go to the first instance and even ones to the second. Only together do
            // they reach five failures, after which even the right password gets 429.
            QCOMPARE((attempt % 2 ? first : second).api().post("/api/login.php", wrong).status, 401);
        }
        QCOMPARE(first.api()
                     .post("/api/login.php", {{"email", account.email}, {"password", account.password}})
                     .status,
                 429);
    }

    void parallelGuessesStayWithinTheTryLimit() {
        TestServer server;
        const auto account = server.registerAccount("target", false);
        const auto code = server.latestCode(account.email);
        // Picks a code guaranteed to differ from the real one.
        const auto wrong = code == "000000" ? "111111" : "000000";
        std::vector<int> status(clients);
        inParallel(clients, [&](int i) {
            status[i] = server.api()
                            .post("/api/verify_email.php", {{"email", account.email}, {"code", wrong}})
                            .status;
        });
        // Of 20 parallel wrong guesses exactly 5 are judged (400) and the other 15 are refused
        // (429). After that even the correct code is refused.
        QCOMPARE(std::count(status.begin(), status.end(), 400), std::ptrdiff_t{5});
        QCOMPARE(std::count(status.begin(), status.end(), 429), std::ptrdiff_t{clients - 5});
        QCOMPARE(
            server.api().post("/api/verify_email.php", {{"email", account.email}, {"code", code}}).status,
            429);
    }
};

// Entry point for a shared test runner, returning qExec's count of failed tests.
int runConcurrencyTests(int argc, char** argv) {
    ConcurrencyTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "concurrency_tests.moc"
