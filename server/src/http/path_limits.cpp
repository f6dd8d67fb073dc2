/*
 * Checks a decoded path against the byte limits for the whole path and for each slash-separated
 * segment.
 */
#include "http/path_limits.h"

namespace avilune::server {

bool pathWithinLimits(std::string_view path) {
    if (path.size() > maxPathBytes) {
        return false;
    }
    std::size_t segmentStart = 0;
    // Running to at == size measures the last segment too: "/a/bc" checks "", "a" and "bc".
    for (std::size_t at = 0; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            if (at - segmentStart > maxPathSegmentBytes) {
                return false;
            }
            segmentStart = at + 1;
        }
    }
    return true;
}

} // namespace avilune::server
