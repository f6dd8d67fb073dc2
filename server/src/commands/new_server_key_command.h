#pragma once

#include "config/settings.h"

namespace avilune::server {

// The new-server-key console command; returns the process exit status.
int runNewServerKeyCommand(const Settings& settings);

} // namespace avilune::server
