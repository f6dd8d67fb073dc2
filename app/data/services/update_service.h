#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class HttpClient;
class PreferencesStore;

// A newer build of the program, as the version file describes it.
struct UpdateInfo {
    QString version;
    qint64 buildNumber = 0;
    QStringList changelog;
    bool isCritical = false;
};

// Asks the version file next to the default checklist server whether a newer
// build exists, and remembers the version the pilot chose to skip. Every
// failure of a check ends as "no update" with a log line.
class UpdateService {
public:
    static inline const QString skippedVersionKey = QStringLiteral("skipped_version");

    UpdateService(HttpClient& http, PreferencesStore& preferences, QString checklistBaseUrl);

    QCoro::Task<std::optional<UpdateInfo>> checkForUpdate();
    QCoro::Task<bool> hasSkippedVersion(QString version);
    QCoro::Task<> skipVersion(QString version);

    // Reads a version file; none when its build is not newer than this one.
    // Raises AppError on wrong types.
    static std::optional<UpdateInfo> readVersionFile(const QString& body);

private:
    HttpClient& m_http;
    PreferencesStore& m_preferences;
    QString m_versionFileUrl;
};
