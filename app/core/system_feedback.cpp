/*
 * Routes the feedback service through ServiceSlot: an installed replacement wins, then the
 * platform's instance, else a silent one.
 */
#include "core/system_feedback.h"

#include "core/service_slot.h"

SystemFeedback& SystemFeedback::instance() {
    return ServiceSlot<SystemFeedback>::get<SilentFeedback>();
}

void SystemFeedback::setInstance(SystemFeedback* feedback) {
    ServiceSlot<SystemFeedback>::replacement() = feedback;
}

void SystemFeedback::setPlatformInstance(SystemFeedback* feedback) {
    ServiceSlot<SystemFeedback>::platform() = feedback;
}
