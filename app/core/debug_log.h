#pragma once

#include <QString>
#include <functional>

// The program's debug log: one line per event, no levels, never written to a
// file. Lines go to stderr unless a test has installed a capture.
namespace DebugLog {
using Sink = std::function<void(const QString&)>;

void write(const QString& line);

// Replaces the current sink and returns the previous one; an empty sink
// restores the default stderr output.
Sink setSink(Sink sink);
} // namespace DebugLog
