#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// What a fetch of public data for display brings: the data to show (fresh,
// held from an earlier fetch, or none), when that data was fetched, and why
// the latest attempt failed when it did. A failure never empties what was
// held: the screen says what failed and keeps showing the older data.
template <typename T> struct Fetched {
    T value{};
    QDateTime fetchedAt;            // UTC; invalid when nothing was ever fetched
    std::optional<QString> failure; // in a pilot's words: "NO CONNECTION", "TIME-OUT", ...

    bool failed() const { return failure.has_value(); }
};
