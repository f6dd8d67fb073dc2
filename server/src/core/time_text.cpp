/*
 * Formats seconds since the Unix epoch as UTC text with gmtime_r, which writes into a local
 * std::tm and so can run on several threads at once.
 */
#include "core/time_text.h"

#include <array>
#include <ctime>

namespace avilune::server {

std::string utcTimeText(std::int64_t epochSeconds) {
    const auto seconds = static_cast<std::time_t>(epochSeconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 32> text{};
    const auto length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(text.data(), length);
}

} // namespace avilune::server
