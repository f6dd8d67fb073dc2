/*
 * Writes log lines to an installable sink, falling back to stderr when none is set.
 */
#include "core/debug_log.h"

#include <cstdio>

namespace {
DebugLog::Sink& currentSink() {
    // Function-local static: constructed on first use, whatever the order of static
    // initialisation.
    static DebugLog::Sink sink;
    return sink;
}
} // namespace

void DebugLog::write(const QString& line) {
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
}

DebugLog::Sink DebugLog::setSink(Sink sink) {
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}
