// libFuzzer entry: a route table and requests against it (see route_table_check.h). A
// difference from the routing rules is a crash like any other, so the fuzzer keeps the
// input.
#include "route_table_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto problem = avilune::server::fuzzing::checkRouteTable(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (problem) {
        std::fprintf(stderr, "route table: %s\n", problem->c_str());
        std::abort();
    }
    return 0;
}
