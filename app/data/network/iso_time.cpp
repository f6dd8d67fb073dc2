#include "data/network/iso_time.h"

#include <QRegularExpression>

QDateTime parseIsoTime(const QString& text) {
    // Qt reads at most milliseconds; the events service sends microseconds.
    static const QRegularExpression fraction(
        QStringLiteral("^(.*T\\d\\d:\\d\\d:\\d\\d\\.\\d{1,3})\\d*(.*)$"));
    QString trimmed = text.trimmed();
    if (const QRegularExpressionMatch match = fraction.match(trimmed); match.hasMatch())
        trimmed = match.captured(1) + match.captured(2);
    // Only the T form counts: "2026-12-14 18:00 UTC" is no time here.
    if (!trimmed.contains(QLatin1Char('T')))
        return {};
    QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        return {};
    if (time.timeSpec() != Qt::LocalTime)
        return time.toUTC();
    // No zone: the fields as written, taken as UTC so nothing shifts them.
    return QDateTime(time.date(), time.time(), Qt::UTC);
}
