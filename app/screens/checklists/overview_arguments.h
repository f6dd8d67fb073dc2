#pragma once

#include "data/models/checklist_data.h"

#include <optional>

// What an overview of one aircraft's checklists is opened with: the index
// entry that names the aircraft and the data file to register. The detail
// screen keeps them to rebuild the overview when the quick switcher returns.
struct OverviewArguments {
    std::optional<ServerChecklist> serverChecklist;
    std::optional<ChecklistDataFile> checklistData;
};
