// libFuzzer entry: raw bytes into the request path (see fuzz_input.h). A broken promise
// of the answers is a crash like any other, so the fuzzer keeps the input.
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = avilune::server::fuzzing::replayFuzzInput(data, size);
    if (const auto problem = avilune::server::fuzzing::brokenPromise(result)) {
        std::fprintf(stderr, "broken promise: %s\n", problem->c_str());
        std::abort();
    }
    return 0;
}
