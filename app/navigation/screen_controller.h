#pragma once

#include "navigation/confirm_request.h"

enum class ConfirmAnswer;

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class Navigator;
class ScreenController;

// Taken before an await: says afterwards whether the screen still exists and
// is still shown, so results that arrive for a screen that has left are
// dropped. The one way screens continue a coroutine after waiting.
class ShownGuard {
public:
    explicit ShownGuard(ScreenController* screen) : m_screen(screen) {}
    // The screen still exists (it may have left the stack).
    bool alive() const { return !m_screen.isNull(); }
    // The screen still exists and is on the navigation stack.
    bool shown() const;

private:
    QPointer<ScreenController> m_screen;
};

// State and operations of one screen; its QML view (viewUrl) reads them.
// `shown` stays true while the screen is on the navigation stack: results that
// arrive for a screen that has left are dropped.
class ScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    explicit ScreenController(QObject* parent = nullptr) : QObject(parent) {}

    virtual QUrl viewUrl() const = 0;

    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    ShownGuard guard() { return ShownGuard(this); }

    // Closes this screen when it is the one on top of its navigator.
    Q_INVOKABLE virtual void back();

    // Asks the pilot a yes-or-no question in the window's confirmation dialog:
    //     const ConfirmRequest request = deleteQuestion();
    //     const bool yes = co_await confirm(request);
    // Only the yes button answers yes; every other way out, and this screen
    // leaving the stack, answers no. Take a ShownGuard before awaiting.
    QCoro::Task<bool> confirm(ConfirmRequest request);
    // The same for a question whose no button does something of its own, so
    // that leaving the question unanswered must be told apart from it.
    QCoro::Task<ConfirmAnswer> choose(ConfirmRequest request);

    // A dialog, sheet or menu of this screen opened or closed (`overlay` names
    // it, see OverlayStack). While one is open, Esc and the back key give the
    // newest its cancelling answer, `cancel`, instead of reaching back().
    void overlayOpened(const void* overlay, std::function<void()> cancel);
    void overlayClosed(const void* overlay);

    // The navigator whose stack holds this screen; none before it is pushed.
    Navigator* navigator() const;

Q_SIGNALS:
    void shownChanged();

protected:
    // Called once when the screen first goes on the stack, and once when it leaves.
    virtual void onShown() {}
    virtual void onHidden() {}

private:
    bool m_shown = false;
};

// The address of a view of the QML module, by its path in the module
// ("screens/account/LoginPage.qml").
inline QUrl viewResource(const char* path) {
    return QUrl(QStringLiteral("qrc:/Avilune/") + QString::fromLatin1(path));
}
