/*
 * Parses with parseIsoTime and formats with a Qt date pattern, falling back to slicing the raw
 * text when parsing fails.
 */
#include "data/weather/weather_time_text.h"

#include "data/network/iso_time.h"

QString weatherTimeText(const QString& isoTime) {
    if (isoTime.isEmpty())
        return {};
    const QDateTime time = parseIsoTime(isoTime);
    if (!time.isValid())
        return isoTime.size() < 12 ? isoTime : isoTime.mid(11, 5);
    return time.toString(QStringLiteral("dd/HHmm")) + QLatin1Char('Z');
}
