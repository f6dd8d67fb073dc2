#pragma once

#include "screens/checklists/overview_arguments.h"

class AppState;
class ChecklistProvider;
class DownloadManager;

// Where the quick switcher brings the pilot back to in the checklists: home
// and the aircraft's overview, which loads again; or, when leaving from a
// checklist, home, the overview over what the provider still holds, and that
// checklist, with nothing reloaded.
enum class ChecklistReturn { overview, detail };

void keepChecklistStack(AppState& state, DownloadManager& downloads, ChecklistProvider& checklists,
                        const OverviewArguments& overview, ChecklistReturn returnTo);
