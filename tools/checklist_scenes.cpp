// Screens of the checklist tool over checklist files saved on the device,
// and the server checklists against a local stand-in for the server.

#include "offline_checklists.h"
#include "scene.h"
#include "screens/checklists/download_screen.h"
#include "screens/checklists/home_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "shell/app_state.h"
#include "test_http_server.h"

namespace {

using Reply = TestHttpServer::Reply;

// The stand-in checklist server, shared by all scenes: an index of three
// aircraft under "/checklists".
TestHttpServer& checklistServer() {
    // Lives until the process ends.
    static TestHttpServer* server = [] {
        // Built once and never deleted, so its base URL stays the same for every scene.
        auto* made = new TestHttpServer;
        made->setReply("GET", "/checklists/index.json.php",
                       Reply::json(200,
                                   R"({"server_name":"Avilune Sample Server","version":"1.0","checklists":[)"
                                   R"({"id":"a320","aircraft":"Airbus A320",)"
                                   R"("description":"A318/A319/A320/A321 normal procedures",)"
                                   R"("url":"a320.json","version":"1.3"},)"
                                   R"({"id":"b738","aircraft":"Boeing 737-800",)"
                                   R"("description":"737 NG normal and non-normal procedures",)"
                                   R"("url":"b738.json","version":"1.0"},)"
                                   R"({"id":"c172","aircraft":"Cessna 172",)"
                                   R"("description":"C172S Skyhawk checklists",)"
                                   R"("url":"c172.json","version":"2.0"}]})"));
        return made;
    }();
    return *server;
}

// Services that live as long as the harness's state; without a server
// address, nothing answers.
OfflineChecklists& servicesFor(ScreenHarness& h, const QString& serverUrl = {}) {
    // Without a URL the services are built with the harness alone; the server-error scene relies
    // on this.
    auto* services = serverUrl.isEmpty() ? new OfflineChecklists(h) : new OfflineChecklists(h, serverUrl);
    // Deleted when the harness's state is destroyed, so the screens never outlive the services
    // they use.
    QObject::connect(&h.state(), &QObject::destroyed, [services] { delete services; });
    return *services;
}

void showHome(ScreenHarness& h, OfflineChecklists& offline) {
    // The home screen is shown over the main menu.
    h.show(new MainMenuScreen(h.state()), new HomeScreen(h.state(), offline.downloads, offline.provider));
    h.settle(300);
}

void showServerChecklists(ScreenHarness& h, OfflineChecklists& services) {
    auto* screen = new DownloadScreen(h.state(), services.downloads, services.provider);
    h.show(new MainMenuScreen(h.state()), screen);
    // Polls at most 100 times 20 units, stopping early once loading ends, then a final settle.
    for (int i = 0; i < 100 && screen->isLoading(); ++i)
        h.settle(20);
    h.settle(100);
}

QList<Scene> checklistScenes() {
    return {
        {"checklist_home_cards",
         [](ScreenHarness& h) {
             OfflineChecklists& offline = servicesFor(h);
             // The three saves differ in their optional arguments: c172 has two equal version
             // strings, b738 has none, and a320 two different ones.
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
             // Clicks the control whose name ends in the checklist id, so the id must match the
             // one saved above.
             h.click("deleteOffline_a320");
             h.settle(100);
         }},
        {"checklist_server_cards",
         [](ScreenHarness& h) {
             // The server index lists a320 at version 1.3 while the saved copy says 1.2, so the
             // two disagree on screen.
             OfflineChecklists& services =
                 servicesFor(h, checklistServer().baseUrl().toString() + "/checklists");
             services.save("a320", "Airbus A320", 12, "1.2", "1.2");
             services.save("b738", "Boeing 737-800", 9);
             showServerChecklists(h, services);
         }},
        {"checklist_server_error", [](ScreenHarness& h) { showServerChecklists(h, servicesFor(h)); }},
    };
}

// Registered at static initialisation under the group name "checklist".
const SceneRegistration registration("checklist", checklistScenes);

} // namespace
