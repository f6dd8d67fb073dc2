// libFuzzer entry of one reader, named at build time (AVILUNE_FUZZ_READER). A broken
// promise is a crash like any other, so the fuzzer keeps the input.
#include "reader_entries.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const avilune::fuzzing::ReaderEntry* const entry =
        avilune::fuzzing::readerEntry(AVILUNE_FUZZ_READER);
    if (!entry) {
        std::fprintf(stderr, "no reader named %s\n", AVILUNE_FUZZ_READER);
        std::abort();
    }
    const auto problem = entry->read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (problem) {
        std::fprintf(stderr, "broken promise of %s: %s\n", AVILUNE_FUZZ_READER, problem->c_str());
        std::abort();
    }
    return 0;
}
