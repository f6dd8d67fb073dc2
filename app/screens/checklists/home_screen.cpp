/*
 * Drives the checklist home screen. Each showing, and each return from the download screen,
 * rebuilds the offline cards from the ids the download manager has saved, skipping ids whose file
 * no longer loads. Opening a card loads the local file, registers it with the checklist provider
 * and pushes an overview. Reordering moves the row in the model first and then stores the new id
 * order, reloading from the store if storing fails. Deletion asks for confirmation first and then
 * reloads the cards. After each await, the coroutines check guard.alive before touching state and
 * guard.shown before navigating or removing.
 */
#include "screens/checklists/home_screen.h"

#include "core/constants.h"
#include "core/detached_task.h"
#include "data/services/download_manager.h"
#include "navigation/navigator.h"
#include "providers/checklist_provider.h"
#include "screens/checklists/checklists_overview_screen.h"
#include "screens/checklists/download_screen.h"
#include "shell/app_state.h"

#include <algorithm>

HomeScreen::HomeScreen(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
                       QObject* parent)
    : ToolScreen(state, state.navigator(), QStringLiteral("checklists"), parent), m_downloads(downloads),
      m_checklists(checklists) {}

void HomeScreen::onShown() {
    detach(loadDownloadedChecklists(), "Loading offline checklists");
}

QCoro::Task<> HomeScreen::loadDownloadedChecklists() {
    const ShownGuard guard = this->guard();
    m_loading = true;
    Q_EMIT changed();
    DownloadManager& downloads = m_downloads;
    const QStringList ids = co_await downloads.getDownloadedChecklists();
    QList<OfflineChecklistRow> rows;
    for (const QString& id : ids) {
        const std::optional<ChecklistDataFile> file = co_await downloads.loadLocalChecklist(id);
        // An id whose file does not load gets no card.
        if (!file)
            continue;
        const std::optional<QString> localVersion = co_await downloads.getLocalVersion(id);
        OfflineChecklistRow row;
        row.checklistId = id;
        row.aircraft = file->aircraft.toUpper();
        // The recorded local version wins over the file's own; a file with version 2 recorded as 3
        // shows "V3".
        row.version = "V" + localVersion.value_or(file->version);
        row.checklistCount = int(file->checklists.size());
        rows.append(row);
    }
    // The rows are replaced only if the screen object still lives after the awaited loads.
    if (!guard.alive())
        co_return;
    m_offline.setRows(rows);
    m_loading = false;
    Q_EMIT changed();
}

QString HomeScreen::footerVersion() const {
    return "Avilune V" + AppConstants::version;
}

void HomeScreen::openDownloads() {
    // Whatever is saved or removed there shows here as soon as it closes.
    auto* downloads = new DownloadScreen(state(), m_downloads, m_checklists);
    connect(downloads, &ScreenController::shownChanged, this, [this, downloads] {
        // This runs on every change of the download screen's shown state, but reloads only when
        // that screen is hidden while this one is shown.
        if (!downloads->isShown() && isShown())
            detach(loadDownloadedChecklists(), "Loading offline checklists");
    });
    state().navigator().push(downloads, AppConstants::menuFadeMs);
}

void HomeScreen::openOfflineChecklist(const QString& id) {
    detach(openChecklist(id), "Opening an offline checklist");
}

void HomeScreen::openSettings() {
    state().navigator().openTool("settings", AppConstants::menuFadeMs);
}

QCoro::Task<> HomeScreen::openChecklist(QString id) {
    const ShownGuard guard = this->guard();
    DownloadManager& downloads = m_downloads;
    const std::optional<ChecklistDataFile> file = co_await downloads.loadLocalChecklist(id);
    // A missing file, or a screen that is no longer shown, ends the open without a message.
    if (!file || !guard.shown())
        co_return;
    ChecklistProvider& checklists = m_checklists;
    co_await checklists.registerLoadedData(id, file);
    if (!guard.shown())
        co_return;
    // An offline file has no index entry, so one is built from the file for the overview, marked
    // as offline in its description.
    ServerChecklist entry;
    entry.id = id;
    entry.aircraft = file->aircraft;
    entry.description = file->aircraft + " - Offline";
    entry.version = file->version;
    OverviewArguments arguments{entry, file};
    state().navigator().push(new ChecklistsOverviewScreen(state(), m_downloads, m_checklists, arguments),
                             AppConstants::menuFadeMs);
}

void HomeScreen::reorderChecklists(int oldIndex, int newIndex) {
    // A drop past either end lands at that end.
    newIndex = std::clamp(newIndex, 0, m_offline.count());
    // Taking out the dragged card shifts later positions down by one: with 4 cards, dragging card
    // 0 to position 4 (the end) gives newIndex 3, the last slot.
    if (oldIndex < newIndex)
        --newIndex;
    const int last = m_offline.count() - 1;
    // An out-of-range index, an empty list (where last is -1) or a drop onto the same place
    // changes nothing.
    if (oldIndex < 0 || oldIndex > last || newIndex < 0 || newIndex > last || oldIndex == newIndex)
        return;
    m_offline.moveRow(oldIndex, newIndex);
    QStringList ids;
    for (const OfflineChecklistRow& row : m_offline.rows())
        ids.append(row.checklistId);
    // The new order shows at once; it is stored afterwards.
    detach(storeOrder(ids), "Saving the checklist order");
}

void HomeScreen::moveChecklist(int index, int places) {
    // A card going down lands before the one after its new place.
    reorderChecklists(index, places > 0 ? index + places + 1 : index + places);
}

QCoro::Task<> HomeScreen::storeOrder(QStringList ids) {
    const ShownGuard guard = this->guard();
    DownloadManager& downloads = m_downloads;
    bool stored = true;
    try {
        co_await downloads.reorderChecklists(ids);
    } catch (const std::exception&) {
        stored = false;
    }
    // The manager logged the failure; the cards go back to the stored order.
    if (!stored && guard.alive())
        co_await loadDownloadedChecklists();
}

void HomeScreen::askDelete(const QString& id) {
    detach(deleteAfterConfirmation(id), QStringLiteral("Deleting an offline checklist"));
}

const OfflineChecklistRow* HomeScreen::offlineRow(const QString& id) const {
    for (const OfflineChecklistRow& row : m_offline.rows())
        if (row.checklistId == id)
            return &row;
    return nullptr;
}

QCoro::Task<> HomeScreen::deleteAfterConfirmation(QString id) {
    // The card's details for the dialog are read first; an id without a card asks nothing.
    const OfflineChecklistRow* found = offlineRow(id);
    if (!found)
        co_return;
    const ShownGuard guard = this->guard();
    ConfirmRequest request;
    request.title = QStringLiteral("DELETE OFFLINE DATA");
    request.titleRole = QStringLiteral("fixedRed");
    request.icon = QStringLiteral("warning");
    request.subject = found->aircraft;
    request.subjectDetail = QString::number(found->checklistCount) + " Checklists  \u2022  " + found->version;
    request.message = QStringLiteral(
        "Remove this checklist from offline storage?\nYou can re-download it anytime from the server.");
    request.maximumWidth = 400;
    request.wideButtons = true;
    request.no = {QStringLiteral("CANCEL"), QStringLiteral("fixedSecondaryText"), true, QString(),
                  QStringLiteral("fixedDimText")};
    request.yes = {QStringLiteral("DELETE"), QStringLiteral("onAccent"), true, QStringLiteral("fixedRed")};
    // The answer is awaited; a refusal, or a screen no longer shown, leaves the file in place.
    const bool confirmed = co_await confirm(request);
    if (!confirmed || !guard.shown())
        co_return;
    DownloadManager& downloads = m_downloads;
    try {
        co_await downloads.removeDownloadedChecklist(id);
    } catch (const std::exception&) {
        // Logged by the manager; the reload shows the card still stored.
    }
    if (guard.alive())
        co_await loadDownloadedChecklists();
}
