/*
 * Records under the checklists tool the screens the navigator rebuilds on return: home and the
 * aircraft overview, plus the detail screen when leaving from a checklist.
 */
#include "screens/checklists/checklist_restore.h"

#include "navigation/navigator.h"
#include "screens/checklists/checklist_detail_screen.h"
#include "screens/checklists/checklists_overview_screen.h"
#include "screens/checklists/home_screen.h"
#include "shell/app_state.h"

void keepChecklistStack(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
                        const OverviewArguments& overview, ChecklistReturn returnTo) {
    const bool atDetail = returnTo == ChecklistReturn::detail;
    // The factories hold references to state, downloads and the provider, which must outlive them,
    // and copies of the overview arguments; atDetail becomes the overview's skip-load flag, so a
    // return to a checklist does not reload the overview.
    QList<Navigator::ScreenFactory> stack{
        [&state, &downloads, &checklists] { return new HomeScreen(state, downloads, checklists); },
        [&state, &downloads, &checklists, overview, atDetail] {
            return new ChecklistsOverviewScreen(state, downloads, checklists, overview, atDetail);
        },
    };
    if (atDetail)
        stack.append([&state, &downloads, &checklists, overview] {
            return new ChecklistDetailScreen(state, downloads, checklists, overview);
        });
    state.navigator().setRestoreScreens(QStringLiteral("checklists"), stack);
}
