#include "navigation/screen_controller.h"

#include "navigation/navigator.h"

bool ShownGuard::shown() const {
    return m_screen && m_screen->isShown();
}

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

void ScreenController::back() {
    // A screen on the stack belongs to its navigator.
    auto* navigator = qobject_cast<Navigator*>(parent());
    if (navigator && navigator->top() == this)
        navigator->pop();
}
