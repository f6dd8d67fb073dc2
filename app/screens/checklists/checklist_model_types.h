#pragma once

#include "providers/checklist_items_model.h"
#include "providers/checklists_model.h"

#include <QtQml/qqml.h>

// The provider's list models live in the domain library, which knows nothing
// of QML; these make them known to the views as typed properties.
struct ChecklistsModelForeign {
    Q_GADGET
    QML_FOREIGN(ChecklistsModel)
    QML_ANONYMOUS
};

struct ChecklistItemsModelForeign {
    Q_GADGET
    QML_FOREIGN(ChecklistItemsModel)
    QML_ANONYMOUS
};
