/*
 * Reaches the shared Clock through ServiceSlot; setInstance stores a replacement there.
 */
#include "core/clock.h"
#include "core/service_slot.h"

Clock& Clock::instance() {
    return ServiceSlot<Clock>::get<SystemClock>();
}

void Clock::setInstance(Clock* clock) {
    ServiceSlot<Clock>::replacement() = clock;
}
