/*
 * Lists the checklists of one aircraft from the provider and opens one as the active checklist on
 * a pushed detail screen. On first show it hands the aircraft's loaded data to the provider, then
 * asks it to load the checklists, unless built to skip loading. Progress, counts and the list all
 * read straight from the provider, whose changes are forwarded as changed.
 */
#include "screens/checklists/checklists_overview_screen.h"

#include "core/constants.h"
#include "core/detached_task.h"
#include "navigation/navigator.h"
#include "providers/checklist_provider.h"
#include "screens/checklists/checklist_detail_screen.h"
#include "screens/checklists/checklist_restore.h"
#include "shell/app_state.h"

#include <QTimer>

ChecklistsOverviewScreen::ChecklistsOverviewScreen(AppState& state, DownloadManager& downloads,
                                                   ChecklistProvider& checklists, OverviewArguments arguments,
                                                   bool skipLoad, QObject* parent)
    : ToolScreen(state, state.navigator(), QStringLiteral("checklists"), parent), m_downloads(downloads),
      m_checklists(checklists), m_arguments(std::move(arguments)), m_skipLoad(skipLoad) {
    connect(&checklists, &ChecklistProvider::changed, this, &ChecklistsOverviewScreen::changed);
    // Coming back through the switcher rebuilds home and this overview, which
    // then loads again; the progress comes back from the store.
    switcher()->setOnBeforeSwitch([this]() -> QCoro::Task<> {
        keepChecklistStack(this->state(), m_downloads, m_checklists, m_arguments, ChecklistReturn::overview);
        co_return;
    });
}

void ChecklistsOverviewScreen::onShown() {
    // Nothing to load when restored over a checklist, or when the arguments lack the server entry
    // or its data.
    if (m_skipLoad || !m_arguments.serverChecklist || !m_arguments.checklistData)
        return;
    // After the first frame, so the screen shows its loading state at once.
    QTimer::singleShot(0, this,
                       [this] { detach(registerAndLoad(), "Loading the checklists of an aircraft"); });
}

QCoro::Task<> ChecklistsOverviewScreen::registerAndLoad() {
    // Id, data and provider are held in the coroutine frame, and the second step runs only if the
    // guard still reports the screen alive after the first.
    const ShownGuard guard = this->guard();
    ChecklistProvider& provider = m_checklists;
    const QString id = m_arguments.serverChecklist->id;
    const std::optional<ChecklistDataFile> data = m_arguments.checklistData;
    co_await provider.registerLoadedData(id, data);
    if (guard.alive())
        co_await provider.loadChecklistsForId(id);
}

QString ChecklistsOverviewScreen::aircraftName() const {
    return hasAircraft() ? m_arguments.serverChecklist->aircraft.toUpper() : QString();
}

QString ChecklistsOverviewScreen::description() const {
    return hasAircraft() ? m_arguments.serverChecklist->description : QString();
}

ChecklistsModel* ChecklistsOverviewScreen::checklists() const {
    return m_checklists.checklistsModel();
}

bool ChecklistsOverviewScreen::isLoading() const {
    // An empty provider reads as loading.
    return m_checklists.checklistCount() == 0;
}

QString ChecklistsOverviewScreen::progressText() const {
    // Complete over total: 2 of 5 done gives "2/5".
    return QString::number(m_checklists.completeCount()) + "/" +
           QString::number(m_checklists.checklistCount());
}

bool ChecklistsOverviewScreen::allComplete() const {
    return m_checklists.allComplete();
}

void ChecklistsOverviewScreen::openChecklist(const QString& checklistId) {
    // An id the provider does not know opens nothing.
    if (!m_checklists.setActiveChecklistById(checklistId))
        return;
    // The detail screen gets the same arguments so its switcher stack can rebuild this overview.
    state().navigator().push(new ChecklistDetailScreen(state(), m_downloads, m_checklists, m_arguments),
                             AppConstants::menuFadeMs);
}

void ChecklistsOverviewScreen::resetAll() {
    detach(m_checklists.resetAllChecklists(), "Resetting all checklists");
}
