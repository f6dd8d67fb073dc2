#pragma once

#include "config/settings.h"

namespace avilune::server {

// Runs the server until SIGINT or SIGTERM; returns the process exit status.
int runServeCommand(const Settings& settings);

} // namespace avilune::server
