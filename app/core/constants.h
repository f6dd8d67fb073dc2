/*
 * Fixed application-wide values: the name, version and build number, service base URLs from
 * build-time definitions, and fade durations for screen transitions.
 */
#pragma once

#include "core/version.h"

#include <QString>

namespace AppConstants {
inline const QString appName = QStringLiteral("Avilune");
inline const QString version = QStringLiteral(AVILUNE_VERSION);
inline constexpr int buildNumber = 11;

// Fixed at build time (see the cache variables of the top-level CMakeLists).
inline const QString authBaseUrl = QStringLiteral(AVILUNE_AUTH_BASE_URL);
// Each of these macros must be defined by the build; a missing one stops compilation rather than
// yielding an empty address.
inline const QString checklistBaseUrl = QStringLiteral(AVILUNE_CHECKLIST_BASE_URL);
inline const QString storeUrl = QStringLiteral(AVILUNE_STORE_URL);
inline const QString vatsimDataBaseUrl = QStringLiteral(AVILUNE_VATSIM_DATA_BASE_URL);
inline const QString vatsimMetarBaseUrl = QStringLiteral(AVILUNE_VATSIM_METAR_BASE_URL);
inline const QString awcBaseUrl = QStringLiteral(AVILUNE_AWC_BASE_URL);
inline const QString vatsimEventsBaseUrl = QStringLiteral(AVILUNE_VATSIM_EVENTS_BASE_URL);
inline const QString simbriefBaseUrl = QStringLiteral(AVILUNE_SIMBRIEF_BASE_URL);

// Screen transitions, in milliseconds.
inline constexpr int menuFadeMs = 300;
inline constexpr int switcherFadeMs = 200;
} // namespace AppConstants
