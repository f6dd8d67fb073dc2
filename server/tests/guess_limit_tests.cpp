// Guess limits: per client address and per account, never counting a busy answer, and
// never keeping the owner out when a stranger guesses from elsewhere.
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

#include <chrono>
#include <thread>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

// Trusts the test's own loopback address as a proxy, so X-Forwarded-For names the client.
void behindProxy(Settings& settings) {
    // Without this trust the X-Forwarded-For address that from() sets would not name the client.
    // forwardedForCountsOnlyFromATrustedProxy shows that five such addresses then count as one
    // client.
    settings.trustedProxies = {"127.0.0.1"};
}

// Builds the sign-in body. The reset and verification bodies are built inline by each test,
// because they need extra fields.
json credentials(const std::string& email, const std::string& password) {
    return {{"email", email}, {"password", password}};
}

// Returns a six-digit code that always differs from the one given, so each redeem below is surely
// wrong: "000000" gives "111111", and any other code, for example "482913", gives "000000".
std::string wrongCodeFor(const std::string& code) {
    return code == "000000" ? "111111" : "000000";
}

json registration(const std::string& name) {
    return {{"username", name}, {"email", name + "@example.com"}, {"password", "secret1"}};
}

} // namespace

// Each slot builds its own TestServer, and data-driven slots build one per row, so no limit, clock
// or mail count carries over from one test or row to the next.
class GuessLimitTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row per flow that hashes a password. Both rows are run against the same setup below.
    void busyAnswersUseUpNothing_data() {
        QTest::addColumn<QString>("flow");
        QTest::newRow("sign-in") << "sign-in";
        QTest::newRow("password reset") << "reset";
    }
    // Holds the only hash slot while eight attempts are made, then releases it. Eight is more than
    // the five wrong sign-ins that earn a 429 elsewhere in this file, so the final 200 shows that
    // no busy answer was counted.
    void busyAnswersUseUpNothing() {
        QFETCH(QString, flow);
        // Five handler threads leave room for one waiting hash, which the test takes.
        TestServer server([](Settings& settings) {
            settings.httpThreads = 5;
            settings.hashThreads = 1;
        });
        const auto account = server.registerAccount("busybee");
        // Requested in both rows, so the reset row has a live code to send. The sign-in row simply
        // ignores it.
        server.api().post("/api/forgot_password.php", {{"email", account.email}});
        const auto code = server.latestCode(account.email);
        const auto attempt = [&] {
            // The reset attempt carries the correct, current code. A refusal here can therefore
            // only come from the busy hasher, never from a wrong guess.
            return flow == "sign-in"
                       ? server.api().post("/api/login.php", credentials(account.email, account.password))
                       : server.api().post(
                             "/api/reset_password.php",
                             {{"email", account.email}, {"code", code}, {"new_password", "fresh-pass"}});
        };
        {
            // The slot stays reserved until the closing brace below. That scope is what keeps
            // hashing full, so the attempt after the brace must find a free slot and answer 200.
            const auto hashingFull = server.hasher().reserveSlot();
            for (int i = 0; i < 8; ++i) {
                QCOMPARE(attempt().status, 503);
            }
        }
        QCOMPARE(attempt().status, 200);
    }

    // One stranger's five wrong passwords block only that stranger. Then twenty single guesses
    // from different addresses push the account past its threshold, and the owner from yet another
    // address still gets in.
    void aStrangerCannotLockTheOwnerOut() {
        TestServer server(behindProxy);
        const auto account = server.registerAccount("owner");
        const auto stranger = server.api().from("203.0.113.9");
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(stranger.post("/api/login.php", credentials(account.email, "guess-" + std::to_string(i)))
                         .status,
                     401);
        }
        // This is the sixth attempt from the stranger. It is refused even though the password is
        // right, so the answer does not confirm a correct guess.
        QCOMPARE(stranger.post("/api/login.php", credentials(account.email, account.password)).status, 429);
        QCOMPARE(server.api()
                     .from("198.51.100.7")
                     .post("/api/login.php", credentials(account.email, account.password))
                     .status,
                 200);

        // Guessing spread over many addresses: past the account's threshold each new
        // client gets one attempt, and the owner's first one still succeeds.
        for (int i = 0; i < 20; ++i) {
            const auto client = server.api().from("203.0.113." + std::to_string(20 + i));
            QCOMPARE(client.post("/api/login.php", credentials(account.email, "spray")).status, 401);
        }
        const auto late = server.api().from("203.0.113.200");
        // Past the account's threshold, this new client gets exactly one answered attempt; its
        // second is refused.
        QCOMPARE(late.post("/api/login.php", credentials(account.email, "spray")).status, 401);
        QCOMPARE(late.post("/api/login.php", credentials(account.email, "spray")).status, 429);
        // This is a fresh address, not the one used above. The owner's first attempt from here
        // succeeds even after the spray.
        QCOMPARE(server.api()
                     .from("198.51.100.8")
                     .post("/api/login.php", credentials(account.email, account.password))
                     .status,
                 200);
    }

    // Each row gives an endpoint and the status that endpoint returns for a wrong guess: 401 for
    // passwords, 400 for reset and verification codes.
    void oneClientCannotGuessAcrossAccounts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("wrongStatus");
        QTest::newRow("passwords") << "/api/login.php" << 401;
        QTest::newRow("reset codes") << "/api/reset_password.php" << 400;
        QTest::newRow("verification codes") << "/api/verify_email.php" << 400;
    }
    // One client guesses at thirty different accounts, one each. The thirty-first is refused,
    // which shows that the budget is per client and spans accounts rather than resetting for each
    // new target.
    void oneClientCannotGuessAcrossAccounts() {
        QFETCH(QString, path);
        QFETCH(int, wrongStatus);
        TestServer server(behindProxy);
        const auto guesser = server.api().from("203.0.113.66");
        // One body carries the fields of all three endpoints, so the same lambda serves every row.
        // The addresses target0, target1 and so on are never registered.
        const auto guess = [&](const ApiClient& client, int i) {
            const auto email = "target" + std::to_string(i) + "@example.com";
            return client.post(path.toStdString(), {{"email", email},
                                                    {"password", "guess-pass"},
                                                    {"code", "123456"},
                                                    {"new_password", "taken-over"}});
        };
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(guess(guesser, i).status, wrongStatus);
        }
        const auto refused = guess(guesser, 30);
        QCOMPARE(refused.status, 429);
        QCOMPARE(qs(refused.error()),
                 QString("Too many attempts from your network. Try again in 15 minutes."));
        // A different client is not affected by the guesser's exhausted budget.
        QCOMPARE(guess(server.api().from("198.51.100.7"), 31).status, wrongStatus);
        // Advances 901 seconds, one more than the 15 minutes the refusal message names. After
        // that, the guesser is answered normally again.
        server.clock().advance(15 * 60 + 1);
        QCOMPARE(guess(guesser, 32).status, wrongStatus);
    }

    // Forty-five simultaneous wrong sign-ins from one client must split exactly 30 answered and 15
    // refused. This shows the budget is not overrun when checks run concurrently.
    void parallelWrongPasswordsGetNoExtraGuesses() {
        // Hashes slow enough that all the sign-ins are under way before the first ends.
        TestServer server([](Settings& settings) {
            behindProxy(settings);
            settings.argon2 = Argon2Cost{1, 16 * 1024};
        });
        const auto guesser = server.api().from("203.0.113.66");
        // Each thread writes only its own slot, so the results need no lock. They are read only
        // after every join.
        std::vector<int> status(45);
        std::vector<std::thread> signIns;
        for (std::size_t i = 0; i < status.size(); ++i) {
            // i is captured by value because the loop variable changes before the thread runs.
            // Everything else is captured by reference and outlives the threads, which are joined
            // below.
            signIns.emplace_back([&, i] {
                status[i] =
                    guesser
                        .post("/api/login.php",
                              credentials("target" + std::to_string(i) + "@example.com", "guess-pass"))
                        .status;
            });
        }
        for (auto& signIn : signIns) {
            signIn.join();
        }
        // 30 is the same per-client budget that oneClientCannotGuessAcrossAccounts shows
        // sequentially, and 30 + 15 = 45 accounts for every thread.
        QCOMPARE(std::count(status.begin(), status.end(), 401), std::ptrdiff_t{30});
        QCOMPARE(std::count(status.begin(), status.end(), 429), std::ptrdiff_t{15});
    }

    // Runs without behindProxy, so the forwarded addresses are ignored. Five wrong sign-ins from
    // "different" addresses act as five from one client.
    void forwardedForCountsOnlyFromATrustedProxy() {
        TestServer server;
        const auto account = server.registerAccount("direct");
        for (int i = 0; i < 5; ++i) {
            // The statuses are not checked; only the count of failures matters for the next
            // assertion.
            server.api()
                .from("203.0.113." + std::to_string(i))
                .post("/api/login.php", credentials(account.email, "nope!!"));
        }
        // The header is the client's own word here: all five came from one client.
        QCOMPARE(server.api()
                     .from("198.51.100.7")
                     .post("/api/login.php", credentials(account.email, account.password))
                     .status,
                 429);
    }

    // Reset-code requests from others, and another client's wrong codes, must neither stop the
    // owner from getting a code nor let the guesser exceed its own tries.
    void strangersCannotLockTheOwnerOutOfAReset() {
        TestServer server(behindProxy);
        const auto owner = server.registerAccount("keeper");
        // Four strangers ask for reset codes as often as they may, a fifth guesses.
        for (int stranger = 1; stranger <= 4; ++stranger) {
            // This makes twelve code requests for the owner's address, more than the ten an hour
            // that codeMailsAreLimitedPerAddressAndClient shows. The statuses are left unchecked,
            // yet the owner's request below still gets 200.
            for (int request = 0; request < 3; ++request) {
                server.api()
                    .from("203.0.113." + std::to_string(stranger))
                    .post("/api/forgot_password.php", {{"email", owner.email}});
            }
        }
        const auto guesser = server.api().from("203.0.113.5");
        for (int guess = 0; guess < 5; ++guess) {
            // These are five wrong codes, "000000" to "000004", none of them checked for status.
            guesser.post("/api/reset_password.php", {{"email", owner.email},
                                                     {"code", "00000" + std::to_string(guess)},
                                                     {"new_password", "stolen1"}});
        }
        // The owner, from home, still gets a code, and it works.
        const auto home = server.api().from("198.51.100.20");
        QCOMPARE(home.post("/api/forgot_password.php", {{"email", owner.email}}).status, 200);
        // latestCode returns the code just mailed for the home request, so this reset uses a live
        // code.
        const auto reset = home.post("/api/reset_password.php", {{"email", owner.email},
                                                                 {"code", server.latestCode(owner.email)},
                                                                 {"new_password", "mine-again"}});
        QCOMPARE(reset.status, 200);
        // The guesser gets no more than its own tries, however many codes are asked for.
        for (int guess = 0; guess < 5; ++guess) {
            guesser.post("/api/reset_password.php", {{"email", owner.email},
                                                     {"code", "11111" + std::to_string(guess)},
                                                     {"new_password", "stolen1"}});
        }
        QCOMPARE(guesser.post("/api/forgot_password.php", {{"email", owner.email}}).status, 200);
        // The guesser has now made ten wrong reset attempts. Its fresh code request was still
        // answered 200, but that did not renew its tries, so the next guess is refused.
        QCOMPARE(guesser
                     .post("/api/reset_password.php",
                           {{"email", owner.email}, {"code", "222222"}, {"new_password", "stolen1"}})
                     .status,
                 429);
    }

    void codeMailsAreLimitedPerAddressAndClient() {
        TestServer server(behindProxy);
        // Registration mails the first verification code. The two resends below bring this client
        // to three for the address.
        const auto account = server.registerAccount("hondo", false);
        // Registration sent the first of the three this client may ask for.
        for (int resend = 0; resend < 2; ++resend) {
            QCOMPARE(server.api().post("/api/resend_verification.php", {{"email", account.email}}).status,
                     200);
        }
        // A reset mail from the same client is refused, so verification and reset mails share the
        // per-client, per-address count.
        QCOMPARE(server.api().post("/api/forgot_password.php", {{"email", account.email}}).status, 429);
        // Other clients still get codes, until the address's ten an hour are used up.
        for (const auto* address : {"203.0.113.1", "203.0.113.2"}) {
            // Two more clients send three each, bringing the address to 3 + 3 + 3 = 9 mails.
            for (int resend = 0; resend < 3; ++resend) {
                QCOMPARE(server.api()
                             .from(address)
                             .post("/api/resend_verification.php", {{"email", account.email}})
                             .status,
                         200);
            }
        }
        const auto last = server.api().from("198.51.100.7");
        // The tenth request for the address succeeds, and the eleventh, from a client that has
        // asked only once, is refused. That refusal is the address's limit, not the client's.
        QCOMPARE(last.post("/api/forgot_password.php", {{"email", account.email}}).status, 200);
        QCOMPARE(last.post("/api/forgot_password.php", {{"email", account.email}}).status, 429);
        // A newer code replaces a mail not yet sent, so at most the ten went out.
        QVERIFY(server.mailCount(account.email) <= 10);
        QVERIFY(server.mailCount(account.email) >= 1);
        // Not silently: the administrators see that the address's mails ran out.
        QCOMPARE(countRows(server.database(),
                           "SELECT COUNT(*) FROM activity_log WHERE action = 'reset_mail_limit'"),
                 std::int64_t{1});
        // One hour later the default client, refused earlier, can ask again.
        server.clock().advance(3600);
        QCOMPARE(server.api().post("/api/resend_verification.php", {{"email", account.email}}).status, 200);
    }

    // Wrong sign-ins past the threshold are slowed with steps of 300 ms up to 600 ms. A registered
    // and an unregistered address must slow down alike, so timing does not reveal which has an
    // account.
    void signInsAtAGuessedAddressSlowDownAlike() {
        TestServer server([](Settings& settings) {
            behindProxy(settings);
            settings.signInDelayStepMs = 300;
            settings.signInDelayMaxMs = 600;
        });
        const auto account = server.registerAccount("slowed");
        const std::string nobody = "nobody@example.com";
        int client = 0;
        const auto attempt = [&](const std::string& email, const std::string& password) {
            // A new client each time: past the threshold each client gets one attempt.
            ++client;
            // Clients are numbered 1 to 23 for the account, 24 to 46 for nobody, and 47 for the
            // owner. No client repeats, so per-client limits never refuse.
            const auto from = server.api().from("203.0.113." + std::to_string(client));
            const auto started = std::chrono::steady_clock::now();
            const auto status = from.post("/api/login.php", credentials(email, password)).status;
            // Measured in milliseconds as a double, so it compares directly with the millisecond
            // thresholds below.
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            return std::make_pair(status, took.count());
        };
        for (const auto& email : {account.email, nobody}) {
            for (int i = 0; i < 20; ++i) {
                QCOMPARE(attempt(email, "spray").first, 401);
            }
            // Each further attempt waits one step longer, up to the maximum, whether or
            // not the address has an account.
            for (const double atLeast : {300.0, 600.0, 600.0}) {
                const auto [status, took] = attempt(email, "spray");
                QCOMPARE(status, 401);
                QVERIFY2(took >= atLeast, (email + " answered in " + std::to_string(took) + " ms").c_str());
            }
        }
        // The owner is slowed, never refused.
        const auto [status, took] = attempt(account.email, account.password);
        QCOMPARE(status, 200);
        QVERIFY(took >= 600.0);
    }

    void newAccountsAreCappedPerHourForAllClients() {
        TestServer server([](Settings& settings) {
            behindProxy(settings);
            // The hourly cap is shared by all clients. Here each of the four registrations comes
            // from a different address.
            settings.maxNewAccountsPerHour = 3;
        });
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(server.api()
                         .from("203.0.113." + std::to_string(i + 1))
                         .post("/api/register.php", registration("early" + std::to_string(i)))
                         .status,
                     200);
        }
        const auto refused =
            server.api().from("198.51.100.1").post("/api/register.php", registration("late"));
        // The fourth client has made no request before, so the refusal comes from the shared cap,
        // not from a per-client limit.
        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.body.value("error", ""),
                 std::string("Too many new accounts right now. Try again later."));
        // The refused registration created no user.
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{3});
        // One hour later the same registration, with the same name that was refused before,
        // succeeds.
        server.clock().advance(3600);
        QCOMPARE(server.api().from("198.51.100.1").post("/api/register.php", registration("late")).status,
                 200);
    }

    // One client may create five accounts an hour. The twenty refusals must neither create users
    // nor send mail, while other clients are unaffected.
    void registrationsArePerClientLimited() {
        TestServer server(behindProxy);
        const auto client = server.api().from("203.0.113.50");
        int created = 0;
        for (int i = 0; i < 25; ++i) {
            const auto answer =
                client.post("/api/register.php", registration("stranger" + std::to_string(i)));
            if (answer.status == 200) {
                ++created;
            } else {
                QCOMPARE(answer.status, 429);
            }
        }
        QCOMPARE(created, 5);
        // Refused registrations created and mailed nothing.
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{5});
        int mailed = 0;
        for (int i = 0; i < 25; ++i) {
            // Only the five created accounts received mail; the refused names have none.
            mailed += server.mailCount("stranger" + std::to_string(i) + "@example.com");
        }
        QCOMPARE(mailed, 5);
        // A sixth account from a different client succeeds, so the default hourly cap is above
        // five.
        QCOMPARE(
            server.api().from("198.51.100.7").post("/api/register.php", registration("neighbour")).status,
            200);
        server.clock().advance(3600);
        // The name stranger30 was never tried before, so the 200 reflects the client's limit
        // renewing, not an earlier refusal.
        QCOMPARE(client.post("/api/register.php", registration("stranger30")).status, 200);
    }

    // The false row reuses the taken username with fresh e-mails; the true row reuses the taken
    // e-mail with fresh usernames.
    void takenNamesCostGuesses_data() {
        QTest::addColumn<bool>("sameAddress");
        QTest::newRow("taken username") << false;
        QTest::newRow("taken address") << true;
    }
    void takenNamesCostGuesses() {
        QFETCH(bool, sameAddress);
        TestServer server(behindProxy);
        server.registerAccount("taken");
        const auto prober = server.api().from("203.0.113.9");
        const auto probe = [&](int i) {
            const auto name = sameAddress ? "other" + std::to_string(i) : std::string("taken");
            const auto email =
                sameAddress ? std::string("taken@example.com") : "other" + std::to_string(i) + "@example.com";
            return prober.post("/api/register.php",
                               {{"username", name}, {"email", email}, {"password", "secret1"}});
        };
        // Each 409 reveals that a name or address is taken, so it costs one of the same thirty
        // guesses the code endpoints allow.
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(probe(i).status, 409);
        }
        const auto refused = probe(30);
        QCOMPARE(refused.status, 429);
        QCOMPARE(qs(refused.error()),
                 QString("Too many attempts from your network. Try again in 15 minutes."));
        // Registrations that take nothing cost no guess.
        const auto newcomer = server.api().from("203.0.113.10");
        // These five successful registrations fill this client's five-account allowance.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(newcomer.post("/api/register.php", registration("fresh" + std::to_string(i))).status,
                     200);
        }
        // This sixth registration from the same client would exceed its five accounts, yet it is
        // answered 409, not 429. The earlier successes used no guesses.
        QCOMPARE(newcomer.post("/api/register.php", registration("taken")).status, 409);
    }

    // Each row exhausts one code-mail limit before the registration, which would send a
    // verification mail.
    void registrationMailsCountAsCodeMails_data() {
        QTest::addColumn<QStringList>("askers");
        QTest::addColumn<int>("otherAddresses");
        // Forgot-password requests before the registration: by these clients for the
        // address, and by the registering client for other addresses.
        QTest::newRow("the address's three from this client") << QStringList{"203.0.113.50"} << 0;
        // Twenty requests for other addresses use up this client's overall count.
        QTest::newRow("this client's twenty") << QStringList{} << 20;
        // Four clients together send the address's ten.
        QTest::newRow("the address's ten from everyone")
            << QStringList{"198.51.100.1", "198.51.100.2", "198.51.100.3", "198.51.100.4"} << 0;
    }
    void registrationMailsCountAsCodeMails() {
        QFETCH(QStringList, askers);
        QFETCH(int, otherAddresses);
        TestServer server(behindProxy);
        const auto client = server.api().from("203.0.113.50");
        const std::string address = "newbie@example.com";
        int asked = 0;
        for (const auto& asker : askers) {
            // The asked < 10 check stops at the address's ten. With four askers, that is 3 + 3 + 3
            // + 1 requests.
            for (int i = 0; i < 3 && asked < 10; ++i, ++asked) {
                QCOMPARE(server.api()
                             .from(asker.toStdString())
                             .post("/api/forgot_password.php", {{"email", address}})
                             .status,
                         200);
            }
        }
        for (int i = 0; i < otherAddresses; ++i) {
            QCOMPARE(client
                         .post("/api/forgot_password.php",
                               {{"email", "other" + std::to_string(i) + "@example.com"}})
                         .status,
                     200);
        }
        // The refusal comes before the account is created: no user exists and no mail is recorded
        // afterwards. The forgot-password requests for this address, which had no account,
        // recorded no mail either.
        const auto refused = client.post("/api/register.php", registration("newbie"));
        QCOMPARE(refused.status, 429);
        QCOMPARE(qs(refused.error()), QString("Too many codes requested. Try again later."));
        QCOMPARE(countRows(server.database(), "SELECT COUNT(*) FROM users"), std::int64_t{0});
        QCOMPARE(server.mailCount(address), 0);
    }

    // Each row puts the known address in a state with no live code. A wrong code for it must then
    // be answered exactly as for an address with no account.
    void addressesWithoutALiveCodeAnswerLikeUnknownOnes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("state");
        QTest::newRow("verification code expired") << "/api/verify_email.php"
                                                   << "expired";
        QTest::newRow("reset code never sent") << "/api/reset_password.php"
                                               << "never sent";
        QTest::newRow("reset code expired") << "/api/reset_password.php"
                                            << "expired";
        QTest::newRow("reset code used") << "/api/reset_password.php"
                                         << "used";
    }
    void addressesWithoutALiveCodeAnswerLikeUnknownOnes() {
        QFETCH(QString, path);
        QFETCH(QString, state);
        TestServer server;
        const bool reset = path.contains("reset");
        // The second argument follows whether the path is a reset path. The code, when there is
        // one, comes from the request below.
        const auto account = server.registerAccount("known", reset);
        const auto redeem = [&](const std::string& email, const std::string& code) {
            return server.api().post(path.toStdString(),
                                     {{"email", email}, {"code", code}, {"new_password", "fresh-pass"}});
        };
        if (state != "never sent") {
            server.api().post(reset ? "/api/forgot_password.php" : "/api/resend_verification.php",
                              {{"email", account.email}});
        }
        const auto code = server.latestCode(account.email);
        if (state == "expired") {
            // Advances exactly 900 seconds, which already makes the code expire.
            server.clock().advance(15 * 60);
        } else if (state == "used") {
            // Redeems the correct code once, leaving it used. The guess count is read after this,
            // so this request is excluded.
            QCOMPARE(redeem(account.email, code).status, 200);
        }
        // Sums the hits in every guess bucket, so the difference below counts only the twelve
        // redeems in the loop.
        const auto guessesBefore =
            countRows(server.database(),
                      "SELECT COALESCE(SUM(hits), 0) FROM rate_limits WHERE bucket LIKE 'guesses:%'");
        for (int attempt = 0; attempt < 6; ++attempt) {
            const auto known = redeem(account.email, wrongCodeFor(code));
            const auto unknown = redeem("ghost@example.com", wrongCodeFor(code));
            // Both the status and the whole body text must match, so neither reveals which address
            // has an account.
            QCOMPARE(known.status, unknown.status);
            QCOMPARE(qs(known.text), qs(unknown.text));
        }
        // Each of the twelve counted once against the client.
        QCOMPARE(countRows(server.database(),
                           "SELECT COALESCE(SUM(hits), 0) FROM rate_limits WHERE bucket LIKE 'guesses:%'") -
                     guessesBefore,
                 std::int64_t{12});
    }

    // A client over its guess budget gets the same refusal for a real account as for any other. An
    // answer that reveals an account, even a 200, counts as a guess.
    void aClientOverItsLimitLearnsNothing() {
        TestServer server(behindProxy);
        const auto veteran = server.registerAccount("veteran");
        const auto guesser = server.api().from("203.0.113.66");
        // Thirty wrong codes at thirty unknown addresses use up this client's budget.
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(guesser
                         .post("/api/verify_email.php",
                               {{"email", "ghost" + std::to_string(i) + "@example.com"}, {"code", "123456"}})
                         .status,
                     400);
        }
        // Over its limit, the client hears nothing about the accounts any more.
        for (const auto* path : {"/api/verify_email.php", "/api/reset_password.php"}) {
            const auto answer = guesser.post(
                path, {{"email", veteran.email}, {"code", "123456"}, {"new_password", "fresh-pass"}});
            // Both endpoints answer with the same 429 and message, saying nothing about this
            // account.
            QCOMPARE(answer.status, 429);
            QCOMPARE(qs(answer.error()),
                     QString("Too many attempts from your network. Try again in 15 minutes."));
        }
        // "Already verified" tells that the address has an account, so it costs a guess too.
        const auto asker = server.api().from("203.0.113.77");
        // Each of these answers is a 200, yet each costs a guess: the thirty-first is refused.
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(
                asker.post("/api/verify_email.php", {{"email", veteran.email}, {"code", "123456"}}).status,
                200);
        }
        QCOMPARE(asker.post("/api/verify_email.php", {{"email", veteran.email}, {"code", "123456"}}).status,
                 429);
    }

    // Each row gives an endpoint, how many requests one client may make there, and the status
    // those allowed requests return.
    void anIpv6HostIsOneClient_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<int>("status");
        QTest::newRow("code guesses") << "/api/verify_email.php" << 30 << 400;
        QTest::newRow("code mails") << "/api/forgot_password.php" << 20 << 200;
        QTest::newRow("accounts") << "/api/register.php" << 5 << 200;
    }
    void anIpv6HostIsOneClient() {
        QFETCH(QString, path);
        QFETCH(int, allowed);
        QFETCH(int, status);
        TestServer server(behindProxy);
        // A fresh address of the same /64 for every request, and a fresh e-mail address.
        const auto attempt = [&](const std::string& client, int i) {
            const auto name = "pilot" + std::to_string(i);
            return server.api().from(client).post(path.toStdString(), {{"email", name + "@example.com"},
                                                                       {"username", name},
                                                                       {"password", "secret1"},
                                                                       {"code", "123456"}});
        };
        for (int i = 0; i < allowed; ++i) {
            std::ostringstream host;
            // std::hex also applies to the second number. For example, i = 9 gives
            // 2001:db8:1:2:a::10. Every host shares the prefix 2001:db8:1:2.
            host << "2001:db8:1:2:" << std::hex << (i + 1) << "::" << (i + 7);
            QCOMPARE(attempt(host.str(), i).status, status);
        }
        // This is another host in the same /64, so it is refused as the same client.
        QCOMPARE(attempt("2001:db8:1:2:ffff:ffff:ffff:ffff", allowed).status, 429);
        // This host's prefix 2001:db8:1:3 is a different /64, so it is answered as a new client.
        QCOMPARE(attempt("2001:db8:1:3::1", allowed + 1).status, status);
    }

    // Rows for the two code endpoints. Here the known address holds a live code, unlike in
    // addressesWithoutALiveCodeAnswerLikeUnknownOnes.
    void unknownAddressesAnswerLikeWrongCodes_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("verification") << "/api/verify_email.php";
        QTest::newRow("reset") << "/api/reset_password.php";
    }
    void unknownAddressesAnswerLikeWrongCodes() {
        QFETCH(QString, path);
        TestServer server;
        const auto account = server.registerAccount("known", false);
        // Only the reset row asks for a code. The verification row uses the code that comes with
        // registration.
        if (path.contains("reset")) {
            server.api().post("/api/forgot_password.php", {{"email", account.email}});
        }
        const auto code = server.latestCode(account.email);
        const auto redeem = [&](const std::string& email, const std::string& entered) {
            return server.api().post(path.toStdString(),
                                     {{"email", email}, {"code", entered}, {"new_password", "fresh-pass"}});
        };
        for (int attempt = 0; attempt < 6; ++attempt) {
            // The code is live but the guess is wrong. The answer must still be identical in
            // status and text to the one for an address with no account.
            const auto known = redeem(account.email, wrongCodeFor(code));
            const auto unknown = redeem("ghost@example.com", wrongCodeFor(code));
            QCOMPARE(unknown.status, known.status);
            QCOMPARE(qs(unknown.text), qs(known.text));
        }
    }
};

// Returns the qExec result, which is nonzero when any test fails.
int runGuessLimitTests(int argc, char** argv) {
    GuessLimitTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "guess_limit_tests.moc"
