#pragma once

#include "core/http_client.h"
#include "data/services/checklist_state_service.h"
#include "data/services/download_manager.h"
#include "providers/checklist_provider.h"
#include "screen_harness.h"

#include <QStringList>

// The checklist services of one harness: a download manager and a provider
// over the harness's clock and its own preferences, or a store given (such as
// a file on disk).
struct OfflineChecklists {
    static inline const QString unreachableServerUrl = QStringLiteral("http://127.0.0.1:9/checklists");

    // Without a server address, a port where nothing answers.
    explicit OfflineChecklists(ScreenHarness& h, const QString& serverUrl = unreachableServerUrl)
        : OfflineChecklists(h, h.preferences(), serverUrl) {}
    OfflineChecklists(ScreenHarness& h, PreferencesStore& preferences,
                      const QString& serverUrl = unreachableServerUrl)
        : store(preferences), progress(preferences), provider(progress, h.clock()),
          downloads(http, preferences, h.clock(), serverUrl) {}

    // Stores a data file of `checklistCount` one-item checklists the way a
    // download does; `recordedVersion` is the version noted with the download.
    void save(const QString& id, const QString& aircraft, int checklistCount,
              const QString& fileVersion = "1.0", const QString& recordedVersion = "1.0") {
        store.setString(DownloadManager::dataPrefix + id, fileText(aircraft, checklistCount, fileVersion));
        store.setString(DownloadManager::versionPrefix + id, recordedVersion);
        QStringList ids = storedOrder();
        if (!ids.contains(id))
            ids.append(id);
        store.setStringList(DownloadManager::downloadedListKey, ids);
    }

    // A data file of `checklistCount` one-item checklists, as a server sends it.
    static QString fileText(const QString& aircraft, int checklistCount, const QString& version = "1.0") {
        QString checklists;
        for (int i = 0; i < checklistCount; ++i)
            checklists +=
                QString(i ? "," : "") + QString(R"({"id":"c%1","name":"CHECK %1","phase":"preflight",)"
                                                R"("items":[{"challenge":"FLAPS","response":"SET"}]})")
                                            .arg(i);
        return QString(R"({"version":"%1","aircraft":"%2","checklists":[%3]})")
            .arg(version, aircraft, checklists);
    }

    QStringList storedOrder() const {
        return store.getStringList(DownloadManager::downloadedListKey).value_or(QStringList());
    }

    PreferencesStore& store;
    NetworkHttpClient http;
    ChecklistStateService progress;
    ChecklistProvider provider;
    DownloadManager downloads;
};
