/*
 * Connects a screen to its navigator, which is the screen's QObject parent. back, confirm, choose
 * and the overlay calls all go through the navigator, and they do nothing or answer no when the
 * screen has no navigator parent. setShown calls the shown and hidden hooks only when the value
 * really changes.
 */
#include "navigation/screen_controller.h"

#include "navigation/navigator.h"

bool ShownGuard::shown() const {
    return m_screen && m_screen->isShown();
}

void ScreenController::setShown(bool shown) {
    // The early return keeps onShown and onHidden from running twice for a repeated value.
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        onShown();
    else
        onHidden();
    Q_EMIT shownChanged();
}

Navigator* ScreenController::navigator() const {
    // A screen on the stack belongs to its navigator.
    return qobject_cast<Navigator*>(parent());
}

void ScreenController::back() {
    Navigator* stack = navigator();
    if (stack && stack->top() == this)
        stack->pop();
}

QCoro::Task<bool> ScreenController::confirm(ConfirmRequest request) {
    Navigator* stack = navigator();
    // A screen that has not been pushed has no dialog to ask in, so it answers no at once; choose
    // answers dismissed in the same case.
    if (!stack)
        co_return false;
    ConfirmDialog* dialog = stack->confirmDialog();
    const bool yes = co_await dialog->ask(*this, std::move(request));
    co_return yes;
}

QCoro::Task<ConfirmAnswer> ScreenController::choose(ConfirmRequest request) {
    Navigator* stack = navigator();
    if (!stack)
        co_return ConfirmAnswer::dismissed;
    ConfirmDialog* dialog = stack->confirmDialog();
    const ConfirmAnswer answer = co_await dialog->choose(*this, std::move(request));
    co_return answer;
}

void ScreenController::overlayOpened(const void* overlay, std::function<void()> cancel) {
    if (Navigator* stack = navigator())
        stack->overlays().open(overlay, *this, std::move(cancel));
}

void ScreenController::overlayClosed(const void* overlay) {
    if (Navigator* stack = navigator())
        stack->overlays().close(overlay);
}
