#pragma once

#include <QString>

// The short UTC form of a forecast or advisory time, "14/1800Z": day, hour and
// minute. Times with a zone or offset are turned into UTC; those without are
// read as written. An empty text gives ""; a text that is no ISO 8601 time is
// shown as sent when short, else by its characters 12 to 16 (the hours and
// minutes of a date-time text).
QString weatherTimeText(const QString& isoTime);
