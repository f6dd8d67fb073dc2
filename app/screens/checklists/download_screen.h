#pragma once

#include "data/models/checklist_data.h"
#include "data/services/download_manager.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/checklists/checklist_card_rows.h"
#include "widgets/message_bar.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ChecklistProvider;

// The checklist server's index, one card per aircraft file with its state on
// this device: open it online, save it for offline use, update a saved copy to
// the server's version, or remove the saved copy. All server and storage work
// goes through the download manager.
class DownloadScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    // Colours of a card are palette role names.
    Q_PROPERTY(RowListModel* cards READ cards CONSTANT)
    Q_PROPERTY(MessageBar* messages READ messages CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // What the body shows: "loading", "error", "cards" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // "SERVER: " and the server's name; empty before an index arrived.
    Q_PROPERTY(QString serverLine READ serverLine NOTIFY changed)
    // "n UPDATE(S) AVAILABLE"; empty when no saved file is behind the index.
    Q_PROPERTY(QString updateBanner READ updateBanner NOTIFY changed)
    Q_PROPERTY(QString busyChecklistId READ busyChecklistId NOTIFY changed)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY changed)

public:
    DownloadScreen(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
                   QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/checklists/DownloadPage.qml"); }

    RecordListModel<ServerChecklistCardRow>* cards() { return &m_cards; }
    const RecordListModel<ServerChecklistCardRow>* cards() const { return &m_cards; }
    MessageBar* messages() { return &m_messages; }
    bool isLoading() const { return m_loading; }
    QString statusMessage() const { return m_statusMessage; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    QString body() const;
    QString serverLine() const;
    QString updateBanner() const;
    QString busyChecklistId() const { return m_busyId.value_or(QString()); }
    double downloadProgress() const { return m_progress; }

    // Card actions by the card's row, so an index listing an id twice still
    // acts on the entry that was tapped.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void save(int row);
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void view(int row);

    // Re-reads the saved files and fetches the index; finished when the task is.
    QCoro::Task<> loadData();

Q_SIGNALS:
    void changed();

protected:
    void onShown() override;

private:
    QCoro::Task<> downloadChecklist(ServerChecklist entry);
    QCoro::Task<> deleteChecklist(QString id);
    QCoro::Task<> openOnline(ServerChecklist entry);
    void openOverview(const ServerChecklist& entry, const ChecklistDataFile& file);
    // Puts the manager's status texts in statusMessage while the screen lives.
    DownloadManager::StatusCallback statusReporter();

    std::optional<ServerChecklist> entryAt(int row) const;
    QString fullUrl(const ServerChecklist& entry) const;
    bool hasUpdate(const QString& id) const;
    void releaseBusy(const QString& id);
    // Rebuilds the card rows from the state and notifies the view.
    void publish();
    QList<ServerChecklistCardRow> cardRows() const;

    DownloadManager& m_downloads;
    ChecklistProvider& m_checklists;
    RecordListModel<ServerChecklistCardRow> m_cards;
    MessageBar m_messages;

    bool m_loading = true;
    QString m_statusMessage = QStringLiteral("CONNECTING TO SERVER");
    std::optional<ServerChecklistIndex> m_index;
    std::optional<QString> m_errorMessage;
    QStringList m_downloadedIds;
    QHash<QString, QString> m_localVersions;
    std::optional<QString> m_busyId;
    double m_progress = 0;
    QList<ChecklistUpdateInfo> m_updates;
};
