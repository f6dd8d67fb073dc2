#pragma once

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/json.h"
#include "core/json_format_error.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace background {

// What a worker hands back: the record, or the message of the failure and
// the decoder's account of it for the log.
template <typename Record> struct Parsed {
    std::optional<Record> record;
    QString failure;
    QString detail;
};

// Decodes a server document to JSON, naming the usual ways a wrong answer
// looks before the JSON reader gives its own account.
Json decodeDocument(const QString& text);

// Decodes text and reads it with Record::fromJson on a worker thread, so a
// large document never stalls the user interface. Failures come back as
// AppError with the reader's message.
template <typename Record> QCoro::Task<Record> readDocument(QString text) {
    QFuture<Parsed<Record>> work = QtConcurrent::run([text]() -> Parsed<Record> {
        try {
            return Parsed<Record>{Record::fromJson(decodeDocument(text)), {}, {}};
        } catch (const json::FormatError& error) {
            return Parsed<Record>{std::nullopt, error.message(), error.detail()};
        } catch (const AppError& error) {
            return Parsed<Record>{std::nullopt, error.message(), {}};
        } catch (const std::exception& error) {
            return Parsed<Record>{std::nullopt, QString::fromUtf8(error.what()), {}};
        }
    });
    Parsed<Record> parsed = co_await work;
    // Logged here: the log belongs to the user-interface thread.
    if (!parsed.detail.isEmpty())
        DebugLog::write("Unreadable document: " + parsed.detail);
    if (!parsed.record)
        throw AppError(parsed.failure);
    co_return std::move(*parsed.record);
}

} // namespace background
