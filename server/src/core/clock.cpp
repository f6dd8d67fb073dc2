/*
 * Reads the system wall clock and truncates it to whole seconds since the epoch.
 */
#include "core/clock.h"

#include <chrono>

namespace avilune::server {

std::int64_t SystemClock::now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace avilune::server
