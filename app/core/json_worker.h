#pragma once

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/json.h"
#include "core/json_format_error.h"

#include <QByteArray>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <optional>

namespace json {

// Runs `work` (reading a large document into a record) on a worker thread; the
// user-interface thread only waits, so it keeps drawing and ticking. The
// record comes back as it was made; a failure is raised here as AppError with
// its message, and an unreadable document's decoder account goes to the log
// from this thread.
template <typename Record> QCoro::Task<Record> runOffThread(std::function<Record()> work) {
    struct Outcome {
        std::optional<Record> record;
        QString failure;
        QString detail;
    };
    // Named first: GCC 12 miscompiles lambdas written inside a co_await.
    std::function<Outcome()> guarded = [work = std::move(work)]() -> Outcome {
        try {
            return Outcome{work(), {}, {}};
        } catch (const FormatError& error) {
            return Outcome{std::nullopt, error.message(), error.detail()};
        } catch (const AppError& error) {
            return Outcome{std::nullopt, error.message(), {}};
        } catch (const std::exception& error) {
            return Outcome{std::nullopt, QString::fromUtf8(error.what()), {}};
        }
    };
    QFuture<Outcome> running = QtConcurrent::run(std::move(guarded));
    Outcome outcome = co_await running;
    if (!outcome.detail.isEmpty())
        DebugLog::write("Unreadable document: " + outcome.detail);
    if (!outcome.record)
        throw AppError(outcome.failure);
    co_return std::move(*outcome.record);
}

// Shares an immutable record that is destroyed on a worker thread whoever lets
// go of it last: freeing a large document's thousands of strings would
// otherwise hold the user-interface thread when a newer one replaces it.
template <typename Record> std::shared_ptr<const Record> sharedReleasedOffThread(Record record) {
    return std::shared_ptr<const Record>(new Record(std::move(record)), [](const Record* released) {
        QThreadPool* pool = QThreadPool::globalInstance();
        if (pool)
            pool->start([released] { delete released; });
        else
            delete released; // the application is shutting down
    });
}

// Parses UTF-8 bytes and builds an immutable record from them off the
// user-interface thread (see runOffThread); the record is released off it
// too (see sharedReleasedOffThread).
template <typename Record>
QCoro::Task<std::shared_ptr<const Record>> decodeOffThread(QByteArray bytes,
                                                           std::function<Record(const Json&)> build) {
    std::function<std::shared_ptr<const Record>()> work = [bytes = std::move(bytes),
                                                           build = std::move(build)]() {
        return sharedReleasedOffThread<Record>(build(parseBytes(bytes)));
    };
    co_return co_await runOffThread<std::shared_ptr<const Record>>(std::move(work));
}

} // namespace json
