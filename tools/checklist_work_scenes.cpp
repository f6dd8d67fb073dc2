// The checklists of one aircraft being worked: the overview part done and the
// detail screen mid-way, complete, and asking before the pilot leaves.

#include "checklist_work.h"
#include "providers/checklist_provider.h"
#include "scene.h"
#include "wait_for.h"

namespace {

// Opens the A320 overview with progress; lives as long as the harness's state.
ChecklistWork& workFor(ScreenHarness& h) {
    // Each call builds a fresh ChecklistWork over the sample A320 file.
    auto* work = new ChecklistWork(h, sampleA320File());
    // Tied to the harness's state, so it is freed with the scene.
    QObject::connect(&h.state(), &QObject::destroyed, [work] { delete work; });
    work->openOverview();
    return *work;
}

void tick(ChecklistWork& work, const QString& checklistId, const QStringList& itemIds) {
    ChecklistProvider& provider = work.offline.provider;
    // Checklist ids in the file carry the "a320_" prefix, which the scenes leave out.
    provider.setActiveChecklistById("a320_" + checklistId);
    // The timer is started before any item is toggled.
    provider.startChecklistTimer();
    for (const QString& itemId : itemIds)
        runTask(provider.toggleChecklistItem(itemId));
}

QList<Scene> checklistWorkScenes() {
    return {
        {"checklist_overview_part_done",
         [](ScreenHarness& h) {
             ChecklistWork& work = workFor(h);
             // Two items in cockpit_prep and four in before_start, leaving both partly done.
             tick(work, "cockpit_prep", {"cockpit_prep_1", "cockpit_prep_2"});
             tick(work, "before_start",
                  {"before_start_0", "before_start_1", "before_start_2", "before_start_3"});
             h.settle(100);
         }},
        {"checklist_detail_challenge",
         [](ScreenHarness& h) {
             ChecklistWork& work = workFor(h);
             ChecklistDetailScreen* detail = work.openDetail("cockpit_prep");
             // The clock is moved on before any tap, so the screen shows time already spent.
             h.clock().advance(94'000);
             runTask(work.offline.provider.setItemNote("cockpit_prep_5", "1013 QNH, RWY 27L"));
             detail->tapItem("cockpit_prep_1");
             detail->tapItem("cockpit_prep_1");
             detail->tapItem("cockpit_prep_2");
             detail->tapItem("cockpit_prep_2");
             // Each earlier item is tapped twice, while cockpit_prep_3 is tapped only once.
             detail->tapItem("cockpit_prep_3");
             h.settle(100);
         }},
        {"checklist_detail_complete",
         [](ScreenHarness& h) {
             ChecklistWork& work = workFor(h);
             ChecklistDetailScreen* detail = work.openDetail("after_start");
             for (const QString id : {"after_start_0", "after_start_1", "after_start_2"}) {
                 // The clock moves 84'000 before each item, 252'000 in all over the three.
                 h.clock().advance(84'000);
                 detail->tapItem(id);
                 detail->tapItem(id);
             }
             h.settle(300);
         }},
        {"checklist_detail_exit_warning",
         [](ScreenHarness& h) {
             ChecklistWork& work = workFor(h);
             ChecklistDetailScreen* detail = work.openDetail("before_start");
             detail->tapItem("before_start_0");
             detail->tapItem("before_start_0");
             // Going back with only the first item tapped is the state this scene captures.
             detail->back();
             h.settle(100);
         }},
    };
}

// Registered at static initialisation under the group name "checklist_work".
const SceneRegistration registration("checklist_work", checklistWorkScenes);

} // namespace
