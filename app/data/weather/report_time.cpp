/*
 * Turns a DDHHMMZ time group into a full UTC instant. It first tries that day in the current month
 * and then in the month before, and takes the first instant no more than ten minutes later than
 * now.
 */
#include "data/weather/report_time.h"

namespace {

// A report a few minutes ahead of this device's clock is still current.
constexpr qint64 allowedAheadSecs = 10 * 60;

std::optional<int> digits(const QString& text, qsizetype from) {
    // QChar::isDigit also accepts digits of other scripts; the unicode checks keep only ASCII 0 to
    // 9, so the subtraction gives the figure.
    if (!text[from].isDigit() || !text[from + 1].isDigit() || text[from].unicode() > '9' ||
        text[from + 1].unicode() > '9')
        return std::nullopt;
    return (text[from].unicode() - '0') * 10 + (text[from + 1].unicode() - '0');
}

} // namespace

std::optional<QDateTime> reportTime(const QString& group, const QDateTime& nowUtc) {
    if (group.size() != 7 || group[6] != QLatin1Char('Z'))
        return std::nullopt;
    const std::optional<int> day = digits(group, 0);
    const std::optional<int> hour = digits(group, 2);
    const std::optional<int> minute = digits(group, 4);
    if (!day || !hour || !minute || *day < 1 || *day > 31 || *hour > 23 || *minute > 59)
        return std::nullopt;
    const QDate today = nowUtc.toUTC().date();
    // With now at 3 March 10:00, the group 052200Z gives 5 March, which is still ahead, so 5
    // February 22:00 is returned. Day 31 is skipped in a month that lacks it.
    for (int monthsBack = 0; monthsBack < 2; ++monthsBack) {
        const QDate month = today.addMonths(-monthsBack);
        const QDate date(month.year(), month.month(), *day);
        if (!date.isValid())
            continue;
        const QDateTime instant(date, QTime(*hour, *minute), Qt::UTC);
        // secsTo is negative when the instant lies after now; up to 600 seconds ahead is still
        // accepted.
        if (instant.secsTo(nowUtc) >= -allowedAheadSecs)
            return instant;
    }
    return std::nullopt;
}
