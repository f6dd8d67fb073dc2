#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace avilune::server {

// Decodes %XX escapes (and "+" as a blank when formEncoded); empty on a broken escape.
std::optional<std::string> percentDecoded(std::string_view text, bool formEncoded);

// The key=value pairs of a query string, decoded; empty on a broken escape.
std::optional<std::multimap<std::string, std::string>> parsedQuery(std::string_view query);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool isValidUtf8(std::string_view text);

} // namespace avilune::server
