#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// A local date-time to the microsecond. QDateTime keeps milliseconds; the
// microseconds beyond them are kept beside it, so a time read from stored
// data is written back as it was read.
struct LocalTimestamp {
    QDateTime local;           // local time, millisecond precision
    int extraMicroseconds = 0; // 0 to 999, beyond local's milliseconds

    static LocalTimestamp fromLocal(const QDateTime& time) { return {time.toLocalTime(), 0}; }

    // Any ISO 8601 date-time in extended form ("2025-03-05T14:07", with or
    // without a fraction of a second or a time-zone designator; a time with a
    // designator is converted to local time). Nothing when it does not parse.
    static std::optional<LocalTimestamp> parse(const QString& text);

    // "2025-03-05T14:07:00.123", with three more digits only when the
    // microseconds are not zero; no time-zone designator.
    QString toIsoString() const;

    bool operator==(const LocalTimestamp& other) const {
        return local == other.local && extraMicroseconds == other.extraMicroseconds;
    }
    bool operator<(const LocalTimestamp& other) const {
        return local < other.local || (local == other.local && extraMicroseconds < other.extraMicroseconds);
    }
};
