#pragma once

namespace avilune::server {

// Initialises libsodium once per process; throws if it cannot.
void ensureSodium();

} // namespace avilune::server
