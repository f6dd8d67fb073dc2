/*
 * Formats how old fetched data is: a UTC HH:mm time with a Z, an age in whole minutes and hours,
 * and a test against a lifetime.
 */
#include "data/services/data_age.h"

namespace dataage {

QString utcTimeText(const QDateTime& instant) {
    return instant.toUTC().toString(QStringLiteral("HH:mm")) + QLatin1Char('Z');
}

QString ageText(const QDateTime& fetchedAt, const QDateTime& now) {
    const qint64 minutes = std::max<qint64>(0, fetchedAt.secsTo(now)) / 60;
    if (minutes == 0)
        return QStringLiteral("UNDER 1 MIN OLD");
    if (minutes < 60)
        return QStringLiteral("%1 MIN OLD").arg(minutes);
    // 65 minutes gives "1 H 05 MIN OLD": the hours, then the minutes padded to two digits.
    return QStringLiteral("%1 H %2 MIN OLD").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool olderThan(const QDateTime& fetchedAt, const QDateTime& now, std::chrono::seconds lifetime) {
    return fetchedAt.isValid() && fetchedAt.secsTo(now) > lifetime.count();
}

} // namespace dataage
