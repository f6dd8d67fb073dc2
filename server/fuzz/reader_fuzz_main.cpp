// libFuzzer entry of one of the server's readers, named at build time
// (AVILUNE_FUZZ_READ). A broken promise is a crash like any other, so the fuzzer keeps
// the input.
#include "server_reader_entries.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto problem = avilune::server::fuzzing::AVILUNE_FUZZ_READ(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (problem) {
        std::fprintf(stderr, "broken promise: %s\n", problem->c_str());
        std::abort();
    }
    return 0;
}
