#pragma once

#include <string>
#include <string_view>

namespace avilune::server {

// The text with everything that could break or forge a log line made visible: control
// characters, DEL, backslash, the Unicode line and paragraph separators, NEL and
// bidirectional overrides as \xNN or \u{NNNN}, and bytes that are not UTF-8 as \xNN.
std::string escapedForLog(std::string_view text);

} // namespace avilune::server
