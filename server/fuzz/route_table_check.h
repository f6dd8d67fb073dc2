#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avilune::server::fuzzing {

// A route table built from the input, asked the input's requests, each answer compared
// with what a plain reading of the routing rules gives. The input is text lines: routes
// ("METHOD /path", "{name}" segments standing for any one non-empty segment) up to the
// first empty line, then requests ("METHOD /path"). A route whose path holds "fail"
// throws from its handler, so the error answers are exercised as well. Never throws;
// gives back what differed, if anything.
std::optional<std::string> checkRouteTable(std::string_view input);

} // namespace avilune::server::fuzzing
