/*
 * Acts only on a real change, running the matching hook before notifying.
 */
#include "screens/screen_controller.h"

void ScreenController::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        onShown();
    else
        onHidden();
    Q_EMIT shownChanged();
}
