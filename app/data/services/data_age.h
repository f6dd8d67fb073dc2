#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

// How old shown data is, in the words the screens use.
namespace dataage {

// "14:32Z": the UTC time of day of an instant.
QString utcTimeText(const QDateTime& instant);

// "UNDER 1 MIN OLD", "2 MIN OLD", "1 H 05 MIN OLD"; a time in the
// future (a clock set back) reads as under a minute.
QString ageText(const QDateTime& fetchedAt, const QDateTime& now);

// True when the data is older than `lifetime` (data of no known age is not).
bool olderThan(const QDateTime& fetchedAt, const QDateTime& now, std::chrono::seconds lifetime);

} // namespace dataage
