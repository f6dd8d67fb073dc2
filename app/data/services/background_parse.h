#pragma once

#include "core/json.h"
#include "core/json_worker.h"

#include <QString>
#include <functional>

namespace background {

// Decodes a server document to JSON, naming the usual ways a wrong answer
// looks before the JSON reader gives its own account.
Json decodeDocument(const QString& text);

// Decodes text and reads it with Record::fromJson on a worker thread, so a
// large document never stalls the user interface. Failures come back as
// AppError with the reader's message.
template <typename Record> QCoro::Task<Record> readDocument(QString text) {
    std::function<Record()> read = [text = std::move(text)]() {
        return Record::fromJson(decodeDocument(text));
    };
    co_return co_await json::runOffThread<Record>(std::move(read));
}

} // namespace background
