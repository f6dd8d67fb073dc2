/*
 * Builds one ServerApp on first use, with logging off and its data in a fresh temporary folder
 * that is removed at exit, and replays each fuzz input through that server's settings and routes.
 * The SteppingClock handed to the server moves on by an hour before every input, empty inputs
 * included.
 */
#include "fuzz_input.h"

#include "config/settings_loader.h"
#include "core/clock.h"
#include "core/log.h"
#include "security/secrets.h"
#include "server_app.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace avilune::server::fuzzing {

namespace {

class SteppingClock final : public Clock {
public:
    // The time is the system time plus the accumulated offset. The offset is atomic, so a step
    // that races a read of now() from another thread stays defined.
    std::int64_t now() const override { return SystemClock().now() + offset_; }
    void step() { offset_ += 3600; }

private:
    std::atomic<std::int64_t> offset_{0};
};

// This is a function-local static so that removeScratch, which runs at exit, reaches the same path
// that instance() set.
std::filesystem::path& scratchDir() {
    static std::filesystem::path dir;
    return dir;
}

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir(), ignored);
}

struct Instance {
    std::shared_ptr<SteppingClock> clock = std::make_shared<SteppingClock>();
    ServerApp* app = nullptr;
};

Instance& instance() {
    static Instance built = [] {
        setLogEnabled(false);
        scratchDir() =
            std::filesystem::temp_directory_path() / ("avilune-fuzz-" + newSessionToken().substr(0, 12));
        std::filesystem::create_directories(scratchDir());
        std::atexit(removeScratch);
        auto settings = settingsFromValues({});
        settings.port = 0;
        settings.accessLog = false;
        settings.dataDir = scratchDir();
        settings.argon2 = Argon2Cost{1, 8};
        settings.hashThreads = 1;
        settings.trustedProxies = {"192.0.2.1"};
        Instance made;
        // Lives as long as the process: threads of a destroyed server would race the exit.
        made.app = new ServerApp(settings, made.clock);
        return made;
    }();
    return built;
}

} // namespace

ReplayResult replayFuzzInput(const std::uint8_t* data, std::size_t size) {
    auto& server = instance();
    server.clock->step();
    if (size == 0) {
        return {};
    }
    // The first byte is skipped here and passed on as the piece size. An input {4, 'G', 'E', 'T',
    // ...} feeds its remaining bytes four at a time.
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    return replayConnection(server.app->settings(), server.app->routes(), bytes, data[0]);
}

} // namespace avilune::server::fuzzing
