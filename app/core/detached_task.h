#pragma once

#include "core/app_error.h"
#include "core/debug_log.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <utility>

// Starting a coroutine without awaiting it would lose whatever it throws:
// QCoro rethrows only on co_await. detach() is the one way to start a task
// whose result nobody waits for; anything that escapes it becomes one log line
// "<context> failed: <error text>" instead of vanishing.
namespace detached {

void logEscaped(const QString& context, const QString& text);

template <typename T> QCoro::Task<> awaitAndLog(QCoro::Task<T> task, QString context) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        logEscaped(context, errorText(error));
    } catch (...) {
        logEscaped(context, QStringLiteral("Exception: unknown error"));
    }
}

} // namespace detached

template <typename T> void detach(QCoro::Task<T> task, const QString& context) {
    // The wrapper catches everything, so dropping it unawaited loses nothing.
    detached::awaitAndLog(std::move(task), context);
}
