/*
 * Formats an event's start and end for its card from the UTC times that parseIsoTime returns.
 */
#include "data/network/event_time_text.h"

#include "data/network/iso_time.h"

namespace {

const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

QString clockText(const QDateTime& time) {
    return time.toString(QStringLiteral("HHmm")) + QLatin1Char('Z');
}

} // namespace

QString eventTimeText(const QString& startTime, const QString& endTime) {
    const QDateTime start = parseIsoTime(startTime);
    const QDateTime end = parseIsoTime(endTime);
    QString date = startTime;
    QString from;
    if (start.isValid()) {
        const QDate day = start.date();
        // For example, 2026-12-14T18:00Z gives "14 DEC 2026". The day is padded to two digits, and
        // month() from 1 to 12 selects the abbreviation at index month - 1.
        date = QStringLiteral("%1 %2 %3")
                   .arg(day.day(), 2, 10, QLatin1Char('0'))
                   .arg(QLatin1String(months[day.month() - 1]))
                   .arg(day.year());
        from = clockText(start);
    }
    QString text = date + QStringLiteral("  ") + from;
    // With an invalid start and a valid end, the result is the raw start text, two spaces and then
    // "-2200Z".
    if (end.isValid())
        text += QLatin1Char('-') + clockText(end);
    return text;
}
