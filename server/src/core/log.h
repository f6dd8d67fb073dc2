#pragma once

#include <string_view>

namespace avilune::server {

// One line per event on standard error, prefixed with the UTC time; the text is
// escaped (see escapedForLog). Never pass passwords, tokens or codes here.
void logLine(std::string_view text);

// Quiets the log, for tests and benchmarks that start many servers.
void setLogEnabled(bool enabled);

} // namespace avilune::server
