/*
 * Captures debug log lines by installing a sink on construction and putting the previous sink back
 * on destruction, so captures nest; copying is deleted because the sink holds this.
 */
#pragma once

#include "core/debug_log.h"

#include <QStringList>

// Collects the debug log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        m_previous = DebugLog::setSink([this](const QString& line) { m_lines.append(line); });
    }
    ~LogCapture() { DebugLog::setSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& prefix) const {
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                return true;
        return false;
    }

private:
    QStringList m_lines;
    DebugLog::Sink m_previous;
};
