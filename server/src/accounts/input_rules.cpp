/*
 * Normalizes and validates account input before it is stored or compared: email, username, new
 * password and six-digit code. Each returning check trims surrounding whitespace, applies length
 * and character rules, and throws ApiError 400 with a user-facing message at the first rule
 * broken; checkNewPassword neither trims nor returns anything.
 */
#include "accounts/input_rules.h"

#include "core/api_error.h"

#include <algorithm>
#include <cctype>

namespace avilune::server {

namespace {

// Compared with the byte size of the trimmed address.
constexpr std::size_t maxEmailLength = 254;
constexpr std::size_t minUsernameCharacters = 3;
constexpr std::size_t maxUsernameCharacters = 32;
constexpr std::size_t minPasswordLength = 6;
// Bounds the work a single request can ask of Argon2id.
constexpr std::size_t maxPasswordBytes = 512;

// Strips leading and trailing whitespace; for empty or all-blank text the forward search ends at
// or past the backward one, so the result is empty, e.g. "   " gives "".
std::string trimmed(const std::string& text) {
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isUsernameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
}
bool isAddressCharacter(char c) {
    return isWordCharacter(c) || c == '.' || c == '-';
}

// The app's own rule: letters, digits, "_", "." and "-" around one "@", and a dot in
// the domain followed by at least one letter, digit or "_".
bool looksLikeEmail(const std::string& email) {
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    const auto local = email.substr(0, at);
    const auto domain = email.substr(at + 1);
    const auto lastDot = domain.rfind('.');
    if (lastDot == std::string::npos || lastDot == 0 || lastDot + 1 == domain.size()) {
        return false;
    }
    return std::all_of(local.begin(), local.end(), isAddressCharacter) &&
           std::all_of(domain.begin(), domain.end(), isAddressCharacter) &&
           std::all_of(domain.begin() + static_cast<long>(lastDot) + 1, domain.end(), isWordCharacter);
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but counts
// as one character.
std::size_t utf8Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::string checkedEmail(const std::string& raw) {
    const auto email = trimmed(raw);
    if (email.empty()) {
        throw ApiError::badRequest("Email is required");
    }
    if (email.size() > maxEmailLength || !looksLikeEmail(email)) {
        throw ApiError::badRequest("Invalid email address");
    }
    return email;
}

std::string checkedUsername(const std::string& raw) {
    const auto username = trimmed(raw);
    const auto characters = utf8Characters(username);
    // Length is checked before the character set, so a too-short name gets the length message even
    // when it also holds bad characters; an empty name stops here, which keeps front() below from
    // reading an empty string.
    if (characters < minUsernameCharacters) {
        throw ApiError::badRequest("Username must be at least 3 characters");
    }
    if (characters > maxUsernameCharacters) {
        throw ApiError::badRequest("Username must be at most 32 characters");
    }
    // A small set without look-alikes across scripts, invisible or direction-changing
    // characters; case is folded for the uniqueness check.
    if (!std::all_of(username.begin(), username.end(), isUsernameCharacter) ||
        !std::isalnum(static_cast<unsigned char>(username.front()))) {
        throw ApiError::badRequest(
            "Username may contain only letters A-Z, digits, \"_\", \".\" and \"-\", and must start with a "
            "letter or digit");
    }
    return username;
}

void checkNewPassword(const std::string& password) {
    // Both bounds are in bytes and the password is not trimmed, so spaces count toward them.
    if (password.size() < minPasswordLength) {
        throw ApiError::badRequest("Password must be at least 6 characters");
    }
    if (password.size() > maxPasswordBytes) {
        throw ApiError::badRequest("Password is too long");
    }
}

std::string checkedCode(const std::string& raw) {
    const auto code = trimmed(raw);
    // After trimming, exactly six ASCII digits: " 042917 " passes and is returned as "042917",
    // leading zero kept.
    if (code.size() != 6 ||
        !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); })) {
        throw ApiError::badRequest("The code must be 6 digits");
    }
    return code;
}

} // namespace avilune::server
