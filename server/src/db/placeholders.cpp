/*
 * Copies the statement character by character, tracking whether it is inside single or double
 * quotes, and numbers each unquoted question mark in order of appearance.
 */
#include "db/placeholders.h"

namespace avilune::server {

std::string numberedPlaceholders(const std::string& sql) {
    std::string result;
    result.reserve(sql.size() + 16);
    int next = 1;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            if (c == quote) {
                quote = 0;
            }
            result += c;
        } else if (c == '\'' || c == '"') {
            // A doubled quote, as in 'it''s', closes and reopens at once, so the text stays
            // quoted; for example "a = ? AND b = '?'" becomes "a = $1 AND b = '?'".
            quote = c;
            result += c;
        } else if (c == '?') {
            result += '$';
            result += std::to_string(next++);
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace avilune::server
