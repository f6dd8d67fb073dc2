#pragma once

#include "widgets/message_bar.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AuthProvider;
class QQmlEngine;
class QJSEngine;

// Messages that outlive the screen they arose on, shown by the root window
// above every screen: a sign-in, for one, leads straight on to the next screen.
class ShellNotices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(MessageBar* messages READ messages CONSTANT)

public:
    explicit ShellNotices(AuthProvider& auth, QObject* parent = nullptr);
    // The QML singleton, listening to the account state of the engine's application state.
    static ShellNotices* create(QQmlEngine* engine, QJSEngine*);

    MessageBar* messages() { return &m_messages; }

private:
    void onAccountChanged();

    AuthProvider& m_auth;
    MessageBar m_messages;
    bool m_toldSessionForThisRunOnly = false;
};
