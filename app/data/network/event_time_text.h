#pragma once

#include <QString>

// The TIME line of an event card, in UTC: "14 DEC 2026  1800Z-2200Z". A start
// that is no ISO 8601 time is shown as sent, with no start time; an end that
// is none leaves out the "-" part.
QString eventTimeText(const QString& startTime, const QString& endTime);
