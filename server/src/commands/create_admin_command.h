#pragma once

#include "commands/command_line.h"
#include "config/settings.h"

namespace avilune::server {

// The create-admin console command; returns the process exit status.
int runCreateAdminCommand(const Settings& settings, const CommandLine& line);

} // namespace avilune::server
