#pragma once

#include <cstddef>
#include <string_view>

namespace avilune::server {

// No route is longer than a few dozen characters, nor any checklist file name longer
// than a file system allows: longer request targets, paths or path segments are
// refused with 414 before any route is looked at.
constexpr std::size_t maxTargetBytes = 4096;
constexpr std::size_t maxPathBytes = 1024;
constexpr std::size_t maxPathSegmentBytes = 255;

// Whether the (decoded) path is within the limits above.
bool pathWithinLimits(std::string_view path);

} // namespace avilune::server
