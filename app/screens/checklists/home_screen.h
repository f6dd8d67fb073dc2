#pragma once

#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/checklists/checklist_card_rows.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ChecklistProvider;
class DownloadManager;

// The entry to the checklist tool: the way to the server checklists and the
// checklist files saved on this device, in the pilot's order, which can be
// opened, reordered and deleted. The offline store is read and changed only
// through the download manager.
class HomeScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(RowListModel* offlineChecklists READ offlineChecklists CONSTANT)
    Q_PROPERTY(bool isLoadingOffline READ isLoadingOffline NOTIFY changed)
    // "Avilune V" and the version of this build.
    Q_PROPERTY(QString footerVersion READ footerVersion CONSTANT)

public:
    HomeScreen(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
               QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/checklists/ChecklistHomePage.qml"); }

    RecordListModel<OfflineChecklistRow>* offlineChecklists() { return &m_offline; }
    const RecordListModel<OfflineChecklistRow>* offlineChecklists() const { return &m_offline; }
    bool isLoadingOffline() const { return m_loading; }
    QString footerVersion() const;

    Q_INVOKABLE void openDownloads();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openOfflineChecklist(const QString& id);
    // `newIndex` counts positions before the dragged card is taken out.
    Q_INVOKABLE void reorderChecklists(int oldIndex, int newIndex);
    // Moves the card at `index` by `places` (negative: up), as the keyboard does.
    Q_INVOKABLE void moveChecklist(int index, int places);
    // Asks before the card's file is removed from the device.
    Q_INVOKABLE void askDelete(const QString& id);

    // Rebuilds the cards from the store; finished when the task is.
    QCoro::Task<> loadDownloadedChecklists();

Q_SIGNALS:
    void changed();

protected:
    void onShown() override;

private:
    QCoro::Task<> openChecklist(QString id);
    QCoro::Task<> deleteAfterConfirmation(QString id);
    QCoro::Task<> storeOrder(QStringList ids);
    const OfflineChecklistRow* offlineRow(const QString& id) const;

    DownloadManager& m_downloads;
    ChecklistProvider& m_checklists;
    RecordListModel<OfflineChecklistRow> m_offline;
    bool m_loading = true;
};
