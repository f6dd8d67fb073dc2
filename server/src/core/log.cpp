#include "core/log.h"

#include "core/clock.h"
#include "core/time_text.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace avilune::server {

namespace {
std::mutex logMutex;
std::atomic<bool> logEnabled{true};
} // namespace

void setLogEnabled(bool enabled) {
    logEnabled = enabled;
}

void logLine(std::string_view text) {
    if (!logEnabled) {
        return;
    }
    const auto stamp = utcTimeText(SystemClock().now());
    std::lock_guard lock(logMutex);
    std::cerr << stamp << " avilune-server: " << text << '\n' << std::flush;
}

} // namespace avilune::server
