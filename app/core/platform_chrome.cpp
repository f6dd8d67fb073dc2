/*
 * Keeps the shared PlatformChrome in a ServiceSlot, with DesktopChrome as the type named to get.
 */
#include "core/platform_chrome.h"
#include "core/service_slot.h"

PlatformChrome& PlatformChrome::instance() {
    return ServiceSlot<PlatformChrome>::get<DesktopChrome>();
}

void PlatformChrome::setInstance(PlatformChrome* chrome) {
    ServiceSlot<PlatformChrome>::replacement() = chrome;
}
