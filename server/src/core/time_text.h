#pragma once

#include <cstdint>
#include <string>

namespace avilune::server {

// "YYYY-MM-DD HH:MM:SS" in UTC, the form every time in an answer takes.
std::string utcTimeText(std::int64_t epochSeconds);

} // namespace avilune::server
