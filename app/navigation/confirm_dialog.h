#pragma once

#include "navigation/confirm_request.h"
#include "navigation/screen_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <coroutine>

class OverlayStack;

// How the pilot left a question: through one of its two buttons, or beside
// them (a tap beside the panel, Esc, the back key, the screen leaving).
enum class ConfirmAnswer { yes, no, dismissed };

// The one confirmation dialog of the window: a question over the screen that
// asked it, answered yes or no. Screens ask through ScreenController::confirm.
class ConfirmDialog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ConfirmDialogState)
    QML_UNCREATABLE("The navigator has the one dialog")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(ConfirmRequest request READ request NOTIFY changed)

public:
    ConfirmDialog(OverlayStack& overlays, QObject* parent = nullptr);
    // A question still open when the dialog goes is answered no.
    ~ConfirmDialog() override;

    bool isOpen() const { return m_open; }
    ConfirmRequest request() const { return m_request; }
    // The screen the open question belongs to; none when closed.
    ScreenController* owner() const { return m_owner; }

    // Shows the question over `owner` and answers when the pilot does: yes only
    // through the yes button. The no button, a tap beside the panel, Esc, the
    // back key and `owner` leaving the screen all answer no. A question asked
    // while another is open, or by a screen not shown, is answered no at once.
    QCoro::Task<bool> ask(ScreenController& owner, ConfirmRequest request);
    // The same, telling the no button from leaving the question unanswered.
    QCoro::Task<ConfirmAnswer> choose(ScreenController& owner, ConfirmRequest request);

    // The view's buttons, and its backdrop.
    Q_INVOKABLE void answer(bool yes);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    // Where the asking coroutine waits; resumed once, by answer().
    struct PendingAnswer {
        ConfirmDialog& dialog;
        std::coroutine_handle<> waiting;
        ConfirmAnswer answer = ConfirmAnswer::dismissed;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept {
            waiting = handle;
            dialog.m_pending = this;
        }
        ConfirmAnswer await_resume() const noexcept { return answer; }
    };

    void close(ConfirmAnswer answer);

    OverlayStack& m_overlays;
    bool m_open = false;
    QPointer<ScreenController> m_owner;
    ConfirmRequest m_request;
    QList<QMetaObject::Connection> m_ownerWatch;
    PendingAnswer* m_pending = nullptr;
};
