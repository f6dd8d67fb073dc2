#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// The sample checklist files the real server is started with, copied to a
// directory of the test's own so a test can change them.
inline bool copySamples(const QString& target) {
    const QDir samples(QStringLiteral(AVILUNE_SAMPLE_CHECKLISTS));
    for (const QString& name : samples.entryList({"*.json"}, QDir::Files))
        if (!QFile::copy(samples.filePath(name), target + "/" + name))
            return false;
    return true;
}

// Publishes a new version of one data file, as a server operator would.
inline bool publishVersion(const QString& path, const QByteArray& version) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    const qsizetype at = text.indexOf("\"version\": \"1.0\"");
    if (at < 0)
        return false;
    text.replace(at, 16, "\"version\": \"" + version + "\"");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}
