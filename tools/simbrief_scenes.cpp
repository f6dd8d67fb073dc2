// The SimBrief screen: the Pilot ID view empty and with an error, a load under
// way, and plans in kilograms and in pounds, from a local stand-in for the
// flight plan fetcher.

#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/simbrief_service.h"
#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/simbrief/simbrief_screen.h"
#include "test_http_server.h"

#include <QQuickItem>
#include <QTest>

namespace {

using Reply = TestHttpServer::Reply;

const QString fetcherPath = "/api/xml.fetcher.php";

const QByteArray planInKilograms = R"({
  "fetch": {"userid": "412087", "status": "Success"},
  "params": {"units": "kgs"},
  "general": {"icao_airline": "DLH", "flight_number": "400", "costindex": "35", "initial_altitude": "350",
              "route": "SOBRA Y10 GIBSO UN873 BETAX N873 MALOT DCT 53N020W 52N030W 50N040W 47N050W DCT TUDEP N121B ALLEX DCT BOS",
              "route_distance": "3355"},
  "origin": {"icao_code": "EDDF", "name": "Frankfurt/Main"},
  "destination": {"icao_code": "KBOS", "name": "Boston Logan International"},
  "aircraft": {"icaocode": "A359"},
  "fuel": {"taxi": "600", "enroute_burn": "52480", "reserve": "2986", "plan_ramp": "60545"},
  "times": {"est_time_enroute": "25380"},
  "weights": {"payload": "29190", "est_zfw": "171590", "est_tow": "231535", "est_ldw": "179055"}})";

const QByteArray planInPounds = R"({
  "fetch": {"userid": "77310", "status": "Success"},
  "params": {"units": "lbs"},
  "general": {"icao_airline": "AAL", "flight_number": "1927", "costindex": "", "initial_altitude": "370",
              "route": "", "route_distance": "2212"},
  "origin": {"icao_code": "KDFW", "name": "Dallas/Fort Worth International"},
  "destination": {"icao_code": "PHNL", "name": "Daniel K. Inouye International"},
  "aircraft": {"icaocode": "B38M"},
  "fuel": {"taxi": "900", "enroute_burn": "31650", "reserve": "4420", "plan_ramp": "41870"},
  "times": {"est_time_enroute": "3599"},
  "weights": {"payload": "33600", "est_zfw": "136240", "est_tow": "177210", "est_ldw": "145560"}})";

// The stand-in fetcher, one service per Pilot ID store, kept for the whole run
// (a request left hanging by the loading scene finishes long after it).
struct Stage {
    TestHttpServer server;
    NetworkHttpClient http;
    MemoryPreferencesStore preferences;
    SimbriefService service{http, preferences, server.baseUrl().toString()};
};

Stage& stage() {
    static Stage* shared = new Stage;
    return *shared;
}

// Opens the screen with `storedId` (none: nothing stored) against `reply`,
// and waits for the body to be `body`.
SimbriefScreen* open(ScreenHarness& h, const QString& storedId, const Reply& reply, const QString& body) {
    Stage& s = stage();
    s.server.setReply("GET", fetcherPath, reply);
    if (storedId.isEmpty())
        s.preferences.remove(SimbriefService::pilotIdKey);
    else
        s.preferences.setString(SimbriefService::pilotIdKey, storedId);
    auto* screen = new SimbriefScreen(h.state(), s.service);
    h.show(new MainMenuScreen(h.state()), screen);
    if (!QTest::qWaitFor([screen, body] { return screen->body() == body; }, 5000))
        qWarning("The SimBrief screen never showed its %s view", qPrintable(body));
    h.settle(50);
    return screen;
}

// A still indicator: its turning would tell two renders of the scene apart.
void stopSpinner(ScreenHarness& h) {
    QQuickItem* spinner = h.item("loadingIndicator");
    if (!spinner)
        return;
    const QList<QObject*> parts = spinner->findChildren<QObject*>();
    for (QObject* part : parts)
        if (part->inherits("QQuickAbstractAnimation"))
            part->setProperty("running", false);
    // A stopped animator hands its last angle back to the item on the next frame.
    h.settle(50);
    for (QObject* part : parts)
        if (auto* item = qobject_cast<QQuickItem*>(part))
            item->setRotation(0);
}

QList<Scene> simbriefScenes() {
    return {
        {"simbrief_entry_empty", [](ScreenHarness& h) { open(h, {}, Reply::json(404, "{}"), "entry"); }},
        {"simbrief_entry_error",
         [](ScreenHarness& h) {
             SimbriefScreen* screen = open(h, {}, Reply::json(404, "{}"), "entry");
             h.typeText("pilotIdField", "412087");
             screen->load();
             if (!QTest::qWaitFor([screen] { return screen->hasError(); }, 5000))
                 qWarning("The SimBrief screen never showed its error");
         }},
        {"simbrief_loading",
         [](ScreenHarness& h) {
             open(h, "412087", Reply::hang(), "loading");
             stopSpinner(h);
         }},
        {"simbrief_plan_kg",
         [](ScreenHarness& h) { open(h, "412087", Reply::json(200, planInKilograms), "plan"); }},
        // A refresh that failed: the plan stays, the failure stands above it.
        {"simbrief_refresh_failed",
         [](ScreenHarness& h) {
             SimbriefScreen* screen = open(h, "412087", Reply::json(200, planInKilograms), "plan");
             stage().server.setReply("GET", fetcherPath, Reply::json(503, "{}"));
             screen->load();
             if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000))
                 qWarning("The SimBrief refresh never ended");
             h.settle(100);
         }},
        {"simbrief_plan_lb",
         [](ScreenHarness& h) { open(h, "77310", Reply::json(200, planInPounds), "plan"); }},
    };
}

const SceneRegistration registration("simbrief", simbriefScenes);

} // namespace
