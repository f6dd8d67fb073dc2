#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The instant a report's time group ("051420Z": day of the month, hours and
// minutes, UTC) stands for: the latest such instant that is not later than
// `nowUtc` by more than a few minutes (clocks differ), in this month or the
// one before. None for a group that is no time.
std::optional<QDateTime> reportTime(const QString& group, const QDateTime& nowUtc);
