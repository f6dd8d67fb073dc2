/*
 * Writes the single log line for an error escaping a detached task.
 */
#include "core/detached_task.h"

namespace detached {

void logEscaped(const QString& context, const QString& text) {
    DebugLog::write(context + " failed: " + text);
}

} // namespace detached
