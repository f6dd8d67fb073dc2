#pragma once

#include "core/preference_write.h"
#include "data/models/checklist_data.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class Clock;
class HttpClient;
class PreferencesStore;

// Bounds on what the checklist server may send. The time limits cover the
// whole answer, not just silence on the line.
struct DownloadLimits {
    std::chrono::milliseconds indexTimeout{15000};
    std::chrono::milliseconds fileTimeout{30000};
    // Real data files are a few kilobytes; anything far larger is not one.
    qsizetype maxDocumentChars = 4 * 1024 * 1024;
};

// The client of the checklist data server and the keeper of the offline
// copies: the server address setting, the index, data files fetched for the
// moment or stored with their version and download time, the pilot's order of
// the stored files, and the comparison of stored versions with the index.
// Documents are decoded on a worker thread. Failures reach the caller as
// AppError after a log line.
class DownloadManager {
public:
    using StatusCallback = std::function<void(const QString& status)>;
    using ProgressCallback = std::function<void(const QString& status, double fraction)>;

    static inline const QString serverUrlKey = QStringLiteral("checklist_server_url");
    static inline const QString downloadedListKey = QStringLiteral("downloaded_checklists");
    static inline const QString dataPrefix = QStringLiteral("checklist_data_");
    static inline const QString timePrefix = QStringLiteral("checklist_time_");
    static inline const QString versionPrefix = QStringLiteral("checklist_version_");

    DownloadManager(HttpClient& http, PreferencesStore& preferences, Clock& clock, QString defaultServerUrl,
                    DownloadLimits limits = {});

    // Loads the stored server address (the default when none is stored).
    QCoro::Task<> init();
    const QString& serverUrl() const { return m_serverUrl; }
    const QString& defaultServerUrl() const { return m_defaultServerUrl; }
    // Stored trimmed; not validated.
    QCoro::Task<> setServerUrl(QString url);
    QCoro::Task<> resetToDefaultServer();

    // Status texts: "CONNECTING TO SERVER", "PARSING INDEX".
    QCoro::Task<ServerChecklistIndex> fetchAvailableChecklists(StatusCallback onStatus = {});
    // Nothing is stored. Status texts: "LOADING " + id, "PARSING DATA".
    QCoro::Task<ChecklistDataFile> fetchChecklistOnline(QString id, QString url,
                                                        StatusCallback onStatus = {});
    // Stores the file as the server sent it, with its version and the time.
    // Progress: "DOWNLOADING " + id 0.0, "PARSING DATA" 0.5, "SAVING LOCALLY" 0.8,
    // "COMPLETE" 1.0. A failed store write leaves the earlier state in place.
    QCoro::Task<ChecklistDataFile> downloadChecklist(QString id, QString url,
                                                     ProgressCallback onProgress = {});
    // None when absent or unreadable (logged).
    QCoro::Task<std::optional<ChecklistDataFile>> loadLocalChecklist(QString id);

    // Ids of the stored files in the pilot's order.
    QCoro::Task<QStringList> getDownloadedChecklists();
    QCoro::Task<> reorderChecklists(QStringList ids);
    QCoro::Task<std::optional<QString>> getLocalVersion(QString id);
    QCoro::Task<std::optional<QDateTime>> getDownloadTime(QString id);
    QCoro::Task<> removeDownloadedChecklist(QString id);
    // Stored files whose recorded version differs from the index entry, in index order.
    QCoro::Task<QList<ChecklistUpdateInfo>> checkForUpdates(ServerChecklistIndex index);

    QString indexUrl() const;

private:
    PreferenceWrite saveOffline(const QString& id, const QString& text, const QString& version);
    QStringList downloadedIds() const;

    HttpClient& m_http;
    PreferencesStore& m_preferences;
    Clock& m_clock;
    QString m_defaultServerUrl;
    QString m_serverUrl;
    DownloadLimits m_limits;
};
