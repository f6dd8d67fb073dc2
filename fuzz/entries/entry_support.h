#pragma once

#include "core/app_error.h"
#include "core/json.h"

#include <QByteArray>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace avilune::fuzzing {

inline QByteArray bytesOf(std::string_view bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Runs a reader whose refusal is an AppError: that is an answer, anything else thrown
// (a JSON library error, a standard exception) reaches the pilot as an unreadable text
// and counts as a broken promise.
inline std::optional<std::string>
refusedOnlyWithAppError(const std::function<std::optional<std::string>()>& read) {
    try {
        return read();
    } catch (const AppError&) {
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string("threw something other than AppError: ") + error.what();
    }
}

// Writing what was read and reading that again must give the same document.
inline std::optional<std::string> sameWhenWrittenTwice(const Json& first, const Json& second) {
    if (first == second)
        return std::nullopt;
    return "reading what was written changed it: " + first.dump() + " became " + second.dump();
}

} // namespace avilune::fuzzing
