/*
 * Parses ISO date-times into a LocalTimestamp and writes them back in the same form. Microseconds
 * are kept apart from QDateTime's milliseconds.
 */
#include "data/models/local_timestamp.h"

#include <QRegularExpression>

std::optional<LocalTimestamp> LocalTimestamp::parse(const QString& text) {
    // Qt rounds a fraction to milliseconds; the digits are split here instead,
    // milliseconds for QDateTime and the next three kept apart.
    static const QRegularExpression fraction(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}:\\d{2})[.,](\\d+)(.*)$"));
    QString withMilliseconds = text.trimmed();
    int micro = 0;
    if (const QRegularExpressionMatch match = fraction.match(withMilliseconds); match.hasMatch()) {
        // ".5" pads to "500000": 500 ms and 0 µs. leftJustified does not truncate, so ".1234567"
        // gives 123 ms and 456 µs, and its seventh digit is dropped.
        const QString digits = match.captured(2).leftJustified(6, QLatin1Char('0'));
        micro = digits.mid(3, 3).toInt();
        // captured(3) keeps any time-zone designator for Qt to parse.
        withMilliseconds = match.captured(1) + QLatin1Char('.') + digits.left(3) + match.captured(3);
    }
    const QDateTime parsed = QDateTime::fromString(withMilliseconds, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A designator other than local time is converted here.
    return LocalTimestamp{parsed.toLocalTime(), micro};
}

QString LocalTimestamp::toIsoString() const {
    QString text = local.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (extraMicroseconds != 0)
        text += QStringLiteral("%1").arg(extraMicroseconds, 3, 10, QLatin1Char('0'));
    return text;
}
