// Screens of the checklist tool over checklist files saved on the device.

#include "offline_checklists.h"
#include "scene.h"
#include "screens/checklists/home_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "shell/app_state.h"

namespace {

// Services that live as long as the harness's state.
OfflineChecklists& servicesFor(ScreenHarness& h) {
    auto* services = new OfflineChecklists(h);
    QObject::connect(&h.state(), &QObject::destroyed, [services] { delete services; });
    return *services;
}

void showHome(ScreenHarness& h, OfflineChecklists& offline) {
    h.show(new MainMenuScreen(h.state()), new HomeScreen(h.state(), offline.downloads, offline.provider));
    h.settle(300);
}

} // namespace

QList<Scene> checklistScenes() {
    return {
        {"checklist_home_cards",
         [](ScreenHarness& h) {
             OfflineChecklists& offline = servicesFor(h);
             offline.save("a320", "Airbus A320", 12, "1.3", "1.2");
             offline.save("b738", "Boeing 737-800", 9);
             offline.save("c172", "Cessna 172", 4, "2.0", "2.0");
             showHome(h, offline);
         }},
        {"checklist_home_empty", [](ScreenHarness& h) { showHome(h, servicesFor(h)); }},
        {"checklist_home_delete",
         [](ScreenHarness& h) {
             OfflineChecklists& offline = servicesFor(h);
             offline.save("a320", "Airbus A320", 12, "1.3", "1.2");
             offline.save("b738", "Boeing 737-800", 9);
             showHome(h, offline);
             h.click("deleteOffline_a320");
             h.settle(100);
         }},
    };
}
