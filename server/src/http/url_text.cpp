/*
 * Turns URL text into plain strings. percentDecoded undoes %XX escapes, and for form data also
 * turns '+' into a blank. parsedQuery splits a query at '&' and '=' and decodes each key and value
 * through percentDecoded; the whole query fails if any piece has a broken escape. isValidUtf8
 * checks decoded bytes as well-formed UTF-8. The functions share no state.
 */
#include "http/url_text.h"

namespace avilune::server {

namespace {

// Gives the value of one hex digit in either case, or -1 for any other character; callers treat -1
// as a broken escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<std::string> percentDecoded(std::string_view text, bool formEncoded) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two characters after the '%'. For "%41" (size 3, i 0), i+2 is 2 and
            // decoding goes on; for a trailing "%4", i+2 equals the size and the text is refused.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "%2B" gives 2*16+11 = 43, a '+', which stays a '+' and does not become a blank,
            // because the loop steps past both digits.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && formEncoded) {
            decoded += ' ';
        } else {
            decoded += c;
        }
    }
    return decoded;
}

std::optional<std::multimap<std::string, std::string>> parsedQuery(std::string_view query) {
    std::multimap<std::string, std::string> pairs;
    while (!query.empty()) {
        const auto ampersand = query.find('&');
        const auto piece = query.substr(0, ampersand);
        // A trailing '&' leaves an empty rest, which ends the loop; the empty pieces that "a&&b"
        // produces are skipped below.
        query = ampersand == std::string_view::npos ? std::string_view() : query.substr(ampersand + 1);
        if (piece.empty()) {
            continue;
        }
        const auto equals = piece.find('=');
        // A piece without '=' is taken whole as the key, with an empty value; "a=b=c" gives key
        // "a" and value "b=c". The multimap keeps every pair of a repeated key.
        const auto key = percentDecoded(piece.substr(0, equals), true);
        const auto value = percentDecoded(
            equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1), true);
        if (!key || !value) {
            return std::nullopt;
        }
        pairs.emplace(*key, *value);
    }
    return pairs;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        // Each length has a smallest value it may encode, which catches overlong forms: E0 80 80
        // decodes to 0, below 0x800, and is refused. Surrogates D800-DFFF and values past 0x10FFFF
        // are refused as well.
        const char32_t smallest = length == 3 ? 0x800 : (length == 4 ? 0x10000 : 0x80);
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace avilune::server
