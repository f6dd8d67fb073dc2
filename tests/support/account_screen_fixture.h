#pragma once

#include "auth_fixture.h"
#include "screen_harness.h"

#include <QTest>
#include <memory>

// Screens of the account flow in a window, talking to the local test server.
struct AccountScreenFixture {
    AuthFixture account;
    std::unique_ptr<ScreenHarness> harness;

    explicit AccountScreenFixture(bool nightMode = false, QSize windowSize = ScreenHarness::Options().size) {
        ScreenHarness::Options options;
        options.authService = &account.service;
        options.nightMode = nightMode;
        options.size = windowSize;
        harness = std::make_unique<ScreenHarness>(options);
    }

    // A request still under way when the client goes away never finishes, and
    // the work waiting on it is left behind: let the last answers land while
    // the screens that asked are still there.
    ~AccountScreenFixture() {
        (void)QTest::qWaitFor([this] { return account.http.inFlight() == 0; }, 5000);
    }
    AccountScreenFixture(const AccountScreenFixture&) = delete;
    AccountScreenFixture& operator=(const AccountScreenFixture&) = delete;

    ScreenHarness& h() { return *harness; }

    // The body of the last request to `path`, as JSON text.
    QByteArray lastBody(const QString& path) const {
        for (auto it = account.server.requests().crbegin(); it != account.server.requests().crend(); ++it)
            if (it->path == path)
                return it->body;
        return {};
    }
    int requestsTo(const QString& path) const {
        int count = 0;
        for (const auto& request : account.server.requests())
            count += request.path == path;
        return count;
    }
};
