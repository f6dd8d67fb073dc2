/*
 * Runs one question at a time as a coroutine. choose() records the owner and request, watches the
 * owner, opens an overlay and suspends on a PendingAnswer. close() is the one place that tears
 * that state down and resumes the asker; it is reached from the buttons, dismiss, the overlay's
 * cancel and the owner's signals. The destructor resumes a waiting asker with dismissed, so no
 * coroutine is left suspended.
 */
#include "navigation/confirm_dialog.h"

#include "navigation/overlay_stack.h"
#include "navigation/screen_controller.h"

ConfirmDialog::ConfirmDialog(OverlayStack& overlays, QObject* parent)
    : QObject(parent), m_overlays(overlays) {}

ConfirmDialog::~ConfirmDialog() {
    // Nobody may be left waiting for an answer that can no longer come.
    if (m_pending) {
        // m_pending is emptied before the resume, so nothing the resumed coroutine does can find
        // the same pending answer again.
        PendingAnswer* pending = std::exchange(m_pending, nullptr);
        pending->answer = ConfirmAnswer::dismissed;
        pending->waiting.resume();
    }
}

QCoro::Task<bool> ConfirmDialog::ask(ScreenController& owner, ConfirmRequest request) {
    const ConfirmAnswer answer = co_await choose(owner, std::move(request));
    co_return answer == ConfirmAnswer::yes;
}

QCoro::Task<ConfirmAnswer> ConfirmDialog::choose(ScreenController& owner, ConfirmRequest request) {
    // A question asked while one is open, or by a hidden screen, returns dismissed and leaves the
    // open question untouched.
    if (m_open || !owner.isShown())
        co_return ConfirmAnswer::dismissed;
    m_open = true;
    m_owner = &owner;
    m_request = std::move(request);
    // Acts only when the owner becomes hidden; a change to shown is ignored.
    const auto leaving = [this] {
        if (m_owner && !m_owner->isShown())
            dismiss();
    };
    const auto gone = [this] { dismiss(); };
    m_ownerWatch = {connect(&owner, &ScreenController::shownChanged, this, leaving),
                    connect(&owner, &QObject::destroyed, this, gone)};
    m_overlays.open(this, owner, [this] { dismiss(); });
    Q_EMIT changed();
    // pending lives in this coroutine's frame. await_suspend stores its address in m_pending, and
    // that address stays valid until the frame resumes.
    PendingAnswer pending{*this, {}};
    const ConfirmAnswer answer = co_await pending;
    co_return answer;
}

void ConfirmDialog::answer(bool yes) {
    close(yes ? ConfirmAnswer::yes : ConfirmAnswer::no);
}

void ConfirmDialog::dismiss() {
    close(ConfirmAnswer::dismissed);
}

void ConfirmDialog::close(ConfirmAnswer answer) {
    if (!m_open)
        return;
    // Closed before the asker goes on, so it may ask again straight away.
    m_open = false;
    m_owner = nullptr;
    for (const QMetaObject::Connection& watch : std::as_const(m_ownerWatch))
        disconnect(watch);
    m_ownerWatch.clear();
    m_overlays.close(this);
    Q_EMIT changed();
    // The exchange empties m_pending before the resume, so a close reached again during the resume
    // finds nothing to resume.
    if (PendingAnswer* pending = std::exchange(m_pending, nullptr)) {
        pending->answer = answer;
        pending->waiting.resume();
    }
}
