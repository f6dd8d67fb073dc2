/*
 * Turns any exception into prefixed error text, and strips that prefix for display.
 */
#include "core/app_error.h"

QString errorText(const std::exception& error) {
    if (auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->text();
    return "Exception: " + QString::fromUtf8(error.what());
}

QString withoutExceptionPrefix(const QString& text) {
    static const QString prefix = QStringLiteral("Exception: ");
    // The first match anywhere is removed, not only a leading one.
    const qsizetype at = text.indexOf(prefix);
    if (at < 0)
        return text;
    QString result = text;
    result.remove(at, prefix.size());
    return result;
}
