#pragma once

#include <QString>
#include <chrono>

// A checklist's run time as "<minutes>m <seconds>s": whole minutes without an
// hours field and seconds 0 to 59, neither with leading zeros (7 s reads
// "0m 7s", 75 minutes "75m 0s"). A negative time (a clock set back) reads as zero.
QString formatDuration(std::chrono::milliseconds duration);
