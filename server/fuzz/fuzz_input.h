#pragma once

#include "request_replay.h"

#include <cstddef>
#include <cstdint>

namespace avilune::server::fuzzing {

// One fuzz input through the request path of a server instance built on first use
// (scratch SQLite database, cheapest password hashing, mail to an outbox folder, the
// shipped checklist files, 192.0.2.1 a trusted proxy). Its clock moves an hour on per
// input, so the guess limits a previous input reached let the next one through. The
// first byte is the size of the pieces the connection receives (0: all at once); the
// rest are the bytes.
ReplayResult replayFuzzInput(const std::uint8_t* data, std::size_t size);

} // namespace avilune::server::fuzzing
