/*
 * Drives the server-checklist screen. loadData first reads the saved ids and their local versions
 * from the download manager and publishes them, then fetches the server index and the update list.
 * Each card action looks up its entry by row and runs as a detached coroutine. The coroutine marks
 * the card busy through m_busyId, reports status through callbacks that hold the screen weakly,
 * and re-checks its ShownGuard after every await before it touches state. publish rebuilds every
 * card row from m_index, m_downloadedIds, m_localVersions, m_updates and m_busyId, so a state
 * change reaches the view only once publish runs.
 */
#include "screens/checklists/download_screen.h"

#include "core/app_error.h"
#include "core/constants.h"
#include "core/detached_task.h"
#include "data/services/download_manager.h"
#include "navigation/navigator.h"
#include "providers/checklist_provider.h"
#include "providers/settings_provider.h"
#include "screens/checklists/checklists_overview_screen.h"
#include "shell/app_state.h"
#include "theme/palette.h"

#include <QPointer>
#include <algorithm>

namespace {

// Role names of the card model, in the order cardRows fills each row's map; checklistId is also
// given to the model as the key role.
const QStringList cardRoles{"checklistId",  "aircraft",          "description",  "version",
                            "localVersion", "localVersionColor", "outlineColor", "statusIcon",
                            "statusText",   "statusColor",       "action",       "busy",
                            "progress"};

// The colour of saved, current cards; unlike the other card colours, it does not follow night
// mode.
const QColor savedGreen(0x00, 0xFF, 0x00);

} // namespace

DownloadScreen::DownloadScreen(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
                               QObject* parent)
    : ToolScreen(state, state.navigator(), QStringLiteral("checklists"), parent), m_downloads(downloads),
      m_checklists(checklists), m_cards(new KeyedListModel(cardRoles, "checklistId", this)) {
    // Night mode changes the card colours, so every settings change rebuilds the rows.
    connect(&state.settings(), &SettingsProvider::changed, this, &DownloadScreen::publish);
}

void DownloadScreen::onShown() {
    // Each showing reloads both the saved files and the server index.
    detach(loadData(), "Loading the server checklists");
}

// Callbacks and requests are named locals: GCC 12 mishandles capturing
// lambdas inside co_await expressions. The callbacks hold the screen weakly,
// since a request can outlive it.
DownloadManager::StatusCallback DownloadScreen::statusReporter() {
    const QPointer<DownloadScreen> self(this);
    return [self](const QString& status) {
        if (!self)
            return;
        // Only the status text changes here, so changed is emitted without rebuilding the cards.
        self->m_statusMessage = status;
        Q_EMIT self->changed();
    };
}

QCoro::Task<> DownloadScreen::loadData() {
    const ShownGuard guard = this->guard();
    // The loading state is published and any old error cleared before the first await, so the body
    // switches to "loading" at once.
    m_loading = true;
    m_errorMessage.reset();
    m_statusMessage = QStringLiteral("CONNECTING TO SERVER");
    publish();

    DownloadManager& downloads = m_downloads;
    const DownloadManager::StatusCallback onStatus = statusReporter();
    std::optional<QString> failure;
    try {
        const QStringList ids = co_await downloads.getDownloadedChecklists();
        QHash<QString, QString> versions;
        for (const QString& id : ids) {
            // An id without a local version gets no entry in versions, so its card shows no local
            // version line.
            const std::optional<QString> version = co_await downloads.getLocalVersion(id);
            if (version)
                versions.insert(id, *version);
        }
        if (!guard.alive())
            co_return;
        // The saved state is published before the network calls, so on a refresh the cards of the
        // old index already show the current store while the new index is fetched.
        m_downloadedIds = ids;
        m_localVersions = versions;
        publish();

        // The index and the updates are stored only together, after both calls succeed, so a
        // failure in either leaves the previous pair in place.
        ServerChecklistIndex index = co_await downloads.fetchAvailableChecklists(onStatus);
        const QList<ChecklistUpdateInfo> updates = co_await downloads.checkForUpdates(index);
        if (!guard.alive())
            co_return;
        m_index = std::move(index);
        m_updates = updates;
    } catch (const std::exception& error) {
        // Any std::exception from the store or the server ends the load, and its text becomes part
        // of errorMessage.
        failure = errorText(error);
    }
    if (!guard.alive())
        co_return;
    // A failed load keeps the index shown before it.
    if (failure)
        m_errorMessage = "CONNECTION ERROR\n\n" + *failure;
    // Loading ends in every outcome the screen survives, so the body leaves "loading" for "error",
    // "cards" or "empty".
    m_loading = false;
    publish();
}

std::optional<ServerChecklist> DownloadScreen::entryAt(int row) const {
    // Rows index the current server index; a negative or too large row, or no index yet, gives
    // nullopt and the action does nothing.
    if (!m_index || row < 0 || row >= m_index->checklists.size())
        return std::nullopt;
    return m_index->checklists[row];
}

void DownloadScreen::refresh() {
    detach(loadData(), "Loading the server checklists");
}

void DownloadScreen::save(int row) {
    // The entry is copied into the task, so a later reload of m_index cannot change what is
    // downloaded.
    if (const std::optional<ServerChecklist> entry = entryAt(row))
        detach(downloadChecklist(*entry), "Downloading a checklist");
}

void DownloadScreen::remove(int row) {
    if (const std::optional<ServerChecklist> entry = entryAt(row))
        detach(deleteChecklist(entry->id), "Deleting a saved checklist");
}

void DownloadScreen::view(int row) {
    if (const std::optional<ServerChecklist> entry = entryAt(row))
        detach(openOnline(*entry), "Opening a server checklist");
}

QString DownloadScreen::fullUrl(const ServerChecklist& entry) const {
    return ServerChecklist::resolveUrl(m_downloads.serverUrl(), entry.url);
}

// A second action may have taken the busy card over meanwhile; it keeps it.
void DownloadScreen::releaseBusy(const QString& id) {
    if (m_busyId == id)
        m_busyId.reset();
}

QCoro::Task<> DownloadScreen::downloadChecklist(ServerChecklist entry) {
    const ShownGuard guard = this->guard();
    // One card at a time is busy: starting here takes the busy mark from any other card and
    // restarts the progress at zero.
    m_busyId = entry.id;
    m_progress = 0;
    publish();

    DownloadManager& downloads = m_downloads;
    const QPointer<DownloadScreen> self(this);
    const QString id = entry.id;
    // The status text is shown in every case, but the fraction goes to m_progress only while this
    // download still owns the busy card.
    const DownloadManager::ProgressCallback onProgress = [self, id](const QString& status, double fraction) {
        if (!self)
            return;
        self->m_statusMessage = status;
        if (self->m_busyId == id)
            self->m_progress = fraction;
        self->publish();
    };
    const QString url = fullUrl(entry);
    std::optional<QString> failure;
    try {
        co_await downloads.downloadChecklist(id, url, onProgress);
        // After the download, the saved ids and this file's version are read back from the store
        // rather than assumed.
        const QStringList ids = co_await downloads.getDownloadedChecklists();
        const std::optional<QString> version = co_await downloads.getLocalVersion(id);
        if (!guard.alive())
            co_return;
        m_downloadedIds = ids;
        if (version)
            m_localVersions.insert(id, *version);
        // The saved copy now matches the server, so its pending update is dropped; with updates
        // for a and b, saving b leaves one, and the banner reads "1 UPDATE AVAILABLE".
        m_updates.removeIf([&id](const ChecklistUpdateInfo& update) { return update.checklistId == id; });
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!guard.alive())
        co_return;
    // The busy mark is released and the cards rebuilt whenever the screen object still lives, but
    // the message bar is used only while the screen is shown.
    releaseBusy(id);
    publish();
    if (!guard.shown())
        co_return;
    if (failure)
        m_messages.showFailure("DOWNLOAD FAILED: " + *failure);
    else
        m_messages.showSuccess(entry.aircraft.toUpper() + " SAVED FOR OFFLINE");
}

QCoro::Task<> DownloadScreen::deleteChecklist(QString id) {
    const ShownGuard guard = this->guard();
    DownloadManager& downloads = m_downloads;
    std::optional<QString> failure;
    try {
        co_await downloads.removeDownloadedChecklist(id);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // Whatever the outcome, the cards show what the store now holds.
    QStringList ids;
    try {
        ids = co_await downloads.getDownloadedChecklists();
    } catch (const std::exception& error) {
        if (!failure)
            failure = errorText(error);
    }
    if (!guard.alive())
        co_return;
    // The card state takes the stored ids only when both the removal and the re-read succeeded;
    // otherwise the old ids and versions stay and are republished.
    if (!failure) {
        m_downloadedIds = ids;
        m_localVersions.remove(id);
    }
    publish();
    if (!guard.shown())
        co_return;
    if (failure)
        m_messages.showFailure("ERROR: " + *failure);
    else
        m_messages.showNotice("OFFLINE VERSION REMOVED");
}

QCoro::Task<> DownloadScreen::openOnline(ServerChecklist entry) {
    const ShownGuard guard = this->guard();
    // Opening online sets no progress; the card only shows as busy.
    m_busyId = entry.id;
    publish();

    DownloadManager& downloads = m_downloads;
    ChecklistProvider& checklists = m_checklists;
    const DownloadManager::StatusCallback onStatus = statusReporter();
    const QString id = entry.id;
    const QString url = fullUrl(entry);
    std::optional<QString> failure;
    try {
        const ChecklistDataFile file = co_await downloads.fetchChecklistOnline(id, url, onStatus);
        // Each await can end with the screen hidden, so the file is registered with the checklist
        // provider, and the overview pushed, only while the screen is still shown.
        if (guard.shown()) {
            const std::optional<ChecklistDataFile> loaded = file;
            co_await checklists.registerLoadedData(id, loaded);
            if (guard.shown())
                openOverview(entry, file);
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // The failure message and the release of the busy mark happen only while the screen is shown.
    if (!guard.shown())
        co_return;
    if (failure)
        m_messages.showFailure("ERROR: " + *failure);
    releaseBusy(id);
    publish();
}

void DownloadScreen::openOverview(const ServerChecklist& entry, const ChecklistDataFile& file) {
    // The overview gets the index entry and the fetched file; it is built without skipLoad, so it
    // registers and loads the data itself.
    OverviewArguments arguments{entry, file};
    state().navigator().push(new ChecklistsOverviewScreen(state(), m_downloads, m_checklists, arguments),
                             AppConstants::menuFadeMs);
}

bool DownloadScreen::hasUpdate(const QString& id) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [&id](const ChecklistUpdateInfo& update) { return update.checklistId == id; });
}

QString DownloadScreen::body() const {
    // Loading outranks an error and an error outranks the cards, so a failed refresh shows "error"
    // even when an older index is still held.
    if (m_loading)
        return QStringLiteral("loading");
    if (m_errorMessage)
        return QStringLiteral("error");
    if (m_index && !m_index->checklists.isEmpty())
        return QStringLiteral("cards");
    return QStringLiteral("empty");
}

QString DownloadScreen::serverLine() const {
    return m_index ? "SERVER: " + m_index->serverName.toUpper() : QString();
}

QString DownloadScreen::updateBanner() const {
    const qsizetype count = m_updates.size();
    if (count == 0)
        return {};
    // The plural starts at two: 1 gives "1 UPDATE AVAILABLE", and 3 gives "3 UPDATES AVAILABLE".
    return QString::number(count) + " UPDATE" + (count >= 2 ? "S" : "") + " AVAILABLE";
}

QList<QVariantMap> DownloadScreen::cardRows() const {
    QList<QVariantMap> rows;
    if (!m_index)
        return rows;
    const QColor orange = updateColor();
    const QColor border = paletteColor(PaletteRole::Border, night());
    // There is one row per index entry, in index order, so a row number from the view matches
    // entryAt.
    for (const ServerChecklist& entry : m_index->checklists) {
        const bool downloaded = m_downloadedIds.contains(entry.id);
        // An update counts only for a saved file; an entry in m_updates for a checklist that is
        // not saved does not change its card.
        const bool update = downloaded && hasUpdate(entry.id);
        const bool busy = m_busyId == entry.id;
        const auto local = m_localVersions.constFind(entry.id);
        QVariantMap row;
        row.insert("checklistId", entry.id);
        row.insert("aircraft", entry.aircraft.toUpper());
        row.insert("description", entry.description);
        row.insert("version", "V" + entry.version);
        row.insert("localVersion",
                   downloaded && local != m_localVersions.constEnd() ? "LOCAL: V" + *local : QString());
        row.insert("localVersionColor", update ? orange : savedGreen);
        // Each card is in one of three states: not saved (border colour, save), saved but behind
        // the server (update colour, update), or saved and current (savedGreen, remove).
        row.insert("outlineColor", !downloaded ? border : update ? orange : savedGreen);
        row.insert("statusIcon", downloaded ? "download_done" : "cloud_queue");
        row.insert("statusText", !downloaded ? "ONLINE" : update ? "UPDATE AVAILABLE" : "OFFLINE READY");
        row.insert("statusColor", !downloaded ? secondaryColor() : update ? orange : savedGreen);
        row.insert("action", !downloaded ? "save" : update ? "update" : "remove");
        row.insert("busy", busy);
        // Only the busy card carries the progress; every other card reports 0.
        row.insert("progress", busy ? m_progress : 0.0);
        rows.append(row);
    }
    return rows;
}

void DownloadScreen::publish() {
    m_cards->setRows(cardRows());
    Q_EMIT changed();
}

bool DownloadScreen::night() const {
    return state().settings().nightMode();
}

QColor DownloadScreen::secondaryColor() const {
    return QColor(night() ? "#994444" : "#AAAAAA");
}

QColor DownloadScreen::versionColor() const {
    return QColor(night() ? "#663333" : "#666666");
}

QColor DownloadScreen::updateColor() const {
    return QColor(night() ? "#AA6600" : "#FFAA00");
}
