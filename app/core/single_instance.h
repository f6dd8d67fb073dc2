#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running app per user. Each instance caches the preferences in memory, so
// two would overwrite each other's settings and progress: the first start
// listens on a local socket in the user's private runtime folder, and a later
// start asks it to come to the front and ends instead of opening a window.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // True when this process is the one to run (it now listens for later
    // starts); false when a running instance answered and was asked to show
    // itself. Starts at the same moment are taken one after the other.
    bool claim();

    // The socket in the user's runtime folder (only the user can reach it).
    static QString defaultSocketPath();

Q_SIGNALS:
    // A later start asked this instance to bring its window to the front.
    void activationRequested();

private:
    bool askRunningInstance();
    void acceptLaterStarts();

    QString m_socketPath;
    QLocalServer m_server;
};
