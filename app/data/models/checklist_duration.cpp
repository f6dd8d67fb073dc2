/*
 * Formats a duration as minutes and seconds, dropping any fraction of a second.
 */
#include "data/models/checklist_duration.h"

QString formatDuration(std::chrono::milliseconds duration) {
    const long long seconds = std::max<long long>(0, duration.count() / 1000);
    return QString::number(seconds / 60) + "m " + QString::number(seconds % 60) + "s";
}
