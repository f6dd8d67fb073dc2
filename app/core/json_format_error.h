#pragma once

#include "core/app_error.h"

#include <QString>

namespace json {

// Text that is not JSON, raised by json::parse. Nearly every document read
// comes from a server, so the message says so in plain words; the decoder's
// own account (position, what it read) is kept apart for the log.
class FormatError : public AppError {
public:
    explicit FormatError(QString detail)
        : AppError(QStringLiteral("The server sent an answer that could not be read")),
          m_detail(std::move(detail)) {}
    const QString& detail() const { return m_detail; }

private:
    QString m_detail;
};

} // namespace json
