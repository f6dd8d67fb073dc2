#pragma once

#include <QDateTime>
#include <QString>

// An ISO 8601 date and time as the outside services write it, with or
// without fractional seconds (of any length) and a zone. A time with a zone
// or an offset comes back in UTC; one without keeps its fields as written.
// Invalid when the text is no such time.
QDateTime parseIsoTime(const QString& text);
