#include "core/log_text.h"

#include <array>
#include <cstdio>

namespace avilune::server {

namespace {

std::string byteEscape(unsigned char byte) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "\\x%02X", byte);
    return text.data();
}

std::string codePointEscape(char32_t value) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "\\u{%04X}", static_cast<unsigned>(value));
    return text.data();
}

// Characters that end a line or reorder what a terminal shows.
bool isHazardous(char32_t value) {
    return value == 0x85 || value == 0x2028 || value == 0x2029 || (value >= 0x202A && value <= 0x202E) ||
           (value >= 0x2066 && value <= 0x2069) || (value >= 0x80 && value <= 0x9F);
}

// Length of the well-formed UTF-8 sequence at the start, or 0; its value in decoded.
std::size_t sequenceAt(std::string_view text, char32_t& decoded) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    // 0xC0 and 0xC1 are left out because they could only start an overlong two-byte form, and
    // leads above 0xF4 would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        decoded = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        decoded = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        decoded = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Example: E2 82 AC gives 0x2 from the lead, then 0x82, then 0x20AC, which is U+20AC.
        decoded = (decoded << 6) | (next & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : (length == 3 ? 0x800 : 0x10000);
    if (decoded < smallest || decoded > 0x10FFFF || (decoded >= 0xD800 && decoded <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string escapedForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                out += byteEscape(byte);
            } else if (byte == '\\') {
                // Backslash is doubled so that an escape already present in the input cannot pass
                // for one made here.
                out += "\\\\";
            } else {
                out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        char32_t value = 0;
        const auto length = sequenceAt(text.substr(i), value);
        if (length == 0) {
            // A lone 0xFF becomes \xFF, and moving on by one byte lets a valid sequence right
            // after it still be decoded.
            out += byteEscape(byte);
            ++i;
            continue;
        }
        if (isHazardous(value)) {
            out += codePointEscape(value);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

} // namespace avilune::server
