#pragma once

#include <QString>
#include <stdexcept>

// The error every service raises. Its text form is "Exception: " + message,
// which is what screens and log lines show.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(("Exception: " + message).toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }
    QString text() const { return "Exception: " + m_message; }

private:
    QString m_message;
};

// Text form of any exception: AppError keeps its own, others get the same prefix.
QString errorText(const std::exception& error);

// Removes the first "Exception: " so a message bar shows the message alone.
QString withoutExceptionPrefix(const QString& text);
