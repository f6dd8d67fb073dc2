#pragma once

#include "navigation/screen_controller.h"

#include <QList>
#include <QPointer>
#include <functional>

// The dialogs, sheets and open menus shown over the screens, in the order they
// opened. The system back action (Esc, a device's back key) gives the newest
// one over the top screen its cancelling answer; only when none is open does
// it reach the screen itself. An overlay is named by any address that stays
// put while it is open (its state object, or a member of its screen).
class OverlayStack {
public:
    using Cancel = std::function<void()>;

    // `overlay` is open over `owner` until close(), or until `owner` leaves
    // the stack. `cancel` answers it as its cancel button would; it normally
    // closes the overlay, but may leave it open (a request still running).
    // Opening an open overlay again moves it to the top.
    void open(const void* overlay, ScreenController& owner, Cancel cancel);
    void close(const void* overlay);
    bool isOpen(const void* overlay) const;
    // Open overlays over `owner`.
    int count(const ScreenController* owner) const;

    // Cancels the newest overlay over `owner`; false when it has none open,
    // and the back action is the screen's to handle.
    bool cancelNewest(const ScreenController* owner);

private:
    struct Entry {
        const void* overlay;
        QPointer<ScreenController> owner;
        Cancel cancel;
    };

    // Overlays of screens that have left can no longer be seen or answered.
    void forgetLeftScreens();

    QList<Entry> m_entries;
};
