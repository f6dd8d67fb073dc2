/*
 * Keeps a list of open overlays, each tagged with the screen it belongs to and a cancel callback.
 * open and close maintain the list, and cancelNewest walks it newest first for the back action.
 * Entries whose owner was destroyed or is no longer shown are removed when the list is next
 * changed, and isOpen and count ignore them.
 */
#include "navigation/overlay_stack.h"

#include "navigation/screen_controller.h"

void OverlayStack::forgetLeftScreens() {
    m_entries.removeIf([](const Entry& entry) { return !entry.owner || !entry.owner->isShown(); });
}

void OverlayStack::open(const void* overlay, ScreenController& owner, Cancel cancel) {
    close(overlay);
    m_entries.append({overlay, &owner, std::move(cancel)});
}

void OverlayStack::close(const void* overlay) {
    forgetLeftScreens();
    m_entries.removeIf([overlay](const Entry& entry) { return entry.overlay == overlay; });
}

bool OverlayStack::isOpen(const void* overlay) const {
    for (const Entry& entry : m_entries)
        if (entry.overlay == overlay && entry.owner && entry.owner->isShown())
            return true;
    return false;
}

int OverlayStack::count(const ScreenController* owner) const {
    if (!owner || !owner->isShown())
        return 0;
    int open = 0;
    for (const Entry& entry : m_entries)
        if (entry.owner == owner)
            ++open;
    return open;
}

bool OverlayStack::cancelNewest(const ScreenController* owner) {
    forgetLeftScreens();
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->owner != owner)
            continue;
        // The answer usually closes the overlay, which changes the list.
        const Cancel cancel = it->cancel;
        // The copy keeps the callback alive even if it removes its own entry. Returning at once
        // means the iterator is never used after the list changes.
        cancel();
        return true;
    }
    return false;
}
