#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

// Kill tests run their own executable as a child that does the work, prints
// one line when it is done, and is then killed as a crash would end the app.
namespace KilledChild {

// Starts this executable with `arguments` and answers the first line it
// prints (empty when it printed none within a minute).
inline QByteArray startAndReadLine(QProcess& child, const QStringList& arguments) {
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted())
        return {};
    QByteArray line;
    while (line.isEmpty()) {
        if (!child.canReadLine() && !child.waitForReadyRead(60000))
            break;
        line = child.readLine().trimmed();
    }
    return line;
}

// Kills the still running child; true when it ended as a crash.
inline bool kill(QProcess& child) {
    if (child.state() != QProcess::Running)
        return false;
    child.kill();
    return child.waitForFinished(10000) && child.exitStatus() == QProcess::CrashExit;
}

} // namespace KilledChild
