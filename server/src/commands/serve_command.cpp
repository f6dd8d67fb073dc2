/*
 * Runs the server in the foreground until SIGINT or SIGTERM and turns the result of serve into the
 * exit status.
 */
#include "commands/serve_command.h"

#include "core/clock.h"
#include "core/log.h"
#include "server_app.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace avilune::server {

int runServeCommand(const Settings& settings) {
    // Blocked before any thread starts, so only the waiting thread below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ServerApp app(settings, std::make_shared<SystemClock>());
    app.bind();

    std::atomic<bool> finished{false};
    std::thread signalWaiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        if (!finished) {
            logLine(std::string("Stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
            app.stop();
        }
    });

    const bool served = app.serve();
    finished = true;
    // SIGTERM is blocked in every thread, so it stays pending until the waiter's sigwait takes it;
    // the waiter then sees finished set and exits without calling stop.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    logLine("Stopped");
    return served ? 0 : 1;
}

} // namespace avilune::server
