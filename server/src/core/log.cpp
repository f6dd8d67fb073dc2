#include "core/log.h"

#include "core/clock.h"
#include "core/log_text.h"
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
    // Request paths, addresses and error texts come from outside; escaped here, none of
    // them can start a line of its own.
    const auto line = escapedForLog(text);
    std::lock_guard lock(logMutex);
    std::cerr << stamp << " avilune-server: " << line << '\n' << std::flush;
}

} // namespace avilune::server
