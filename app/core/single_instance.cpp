#include "core/single_instance.h"

#include "core/debug_log.h"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
// A running instance answers at once; this only bounds a hung one.
constexpr int answerLimitMs = 1000;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {}

QString SingleInstance::defaultSocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("avilune.socket"));
}

bool SingleInstance::claim() {
    // Two starts at the same moment would both find no listener and both run.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        DebugLog::write("Single instance: the start-up lock could not be taken, going on");
    if (askRunningInstance())
        return false;
    acceptLaterStarts();
    return true;
}

bool SingleInstance::askRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(answerLimitMs))
        return false;
    socket.write("show\n");
    socket.waitForBytesWritten(answerLimitMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::acceptLaterStarts() {
    // What is left at the path belongs to an instance that died.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketPath)) {
        // The app still runs; only a second start would open a second window.
        DebugLog::write("Single instance: cannot listen on " + m_socketPath + ": " + m_server.errorString());
        return;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            Q_EMIT activationRequested();
        }
    });
}
