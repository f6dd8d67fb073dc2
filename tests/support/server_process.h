#pragma once

// The development account and checklist server as a child process of a test,
// on a free loopback port with a fresh data directory. The test target
// defines AVILUNE_SERVER_BINARY.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

// A fresh server home with the cheapest password hashing, so the suite stays fast.
inline QProcessEnvironment serverEnvironment(const QString& dataDir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AVILUNE_SERVER_DATA_DIR", dataDir);
    environment.insert("AVILUNE_SERVER_ARGON2_OPERATIONS", "1");
    environment.insert("AVILUNE_SERVER_ARGON2_MEMORY_KIB", "8");
    return environment;
}

class ServerProcess {
public:
    explicit ServerProcess(const QString& dataDir) : m_dataDir(dataDir) {
        QProcessEnvironment environment = serverEnvironment(dataDir);
        environment.insert("AVILUNE_SERVER_PORT", "0");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~ServerProcess() { stop(); }

    // Before start: one more server setting, as its environment variable.
    void setEnvironmentValue(const QString& name, const QString& value) {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(name, value);
        m_process.setProcessEnvironment(environment);
    }

    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    // Starts the server and returns its base address, or an empty one.
    QString start(const QStringList& arguments = {}) {
        m_process.start(QStringLiteral(AVILUNE_SERVER_BINARY), arguments);
        static const QRegularExpression listening(
            QStringLiteral("Listening on (http://127\\.0\\.0\\.1:\\d+)"));
        QByteArray output;
        for (int waited = 0; waited < 10000; waited += 100) {
            m_process.waitForReadyRead(100);
            output += m_process.readAll();
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
            if (match.hasMatch())
                return match.captured(1);
            if (m_process.state() == QProcess::NotRunning)
                break;
        }
        qWarning("server did not start: %s", output.constData());
        return {};
    }

    // The six-digit code of the newest mail to `address` in the outbox. The
    // server hands mail to a background sender, so the mail may land a moment
    // after the request answered: waits for it up to `limitMs`.
    QString latestCode(const QString& address, int limitMs = 10000) const {
        QDeadlineTimer deadline(limitMs);
        for (;;) {
            const QString code = codeInOutbox(address);
            if (!code.isEmpty() || deadline.hasExpired())
                return code;
            QThread::msleep(20);
        }
    }

private:
    QString codeInOutbox(const QString& address) const {
        QDir outbox(m_dataDir + "/outbox");
        const QStringList mails = outbox.entryList({"*.eml"}, QDir::Files, QDir::Name | QDir::Reversed);
        static const QRegularExpression code(QStringLiteral("\\b(\\d{6})\\b"));
        for (const QString& name : mails) {
            QFile file(outbox.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString mail = QString::fromUtf8(file.readAll());
            if (!mail.contains("To: " + address) && !mail.contains("<" + address + ">"))
                continue;
            const QRegularExpressionMatch match = code.match(mail.mid(mail.indexOf("\r\n\r\n")));
            if (match.hasMatch())
                return match.captured(1);
        }
        return {};
    }

    QString m_dataDir;
    QProcess m_process;
};
