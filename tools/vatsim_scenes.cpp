// The VATSIM screens: the ATC airport tab with several facilities and traffic,
// the route tab, and the events list. The data comes from a local stand-in
// for the network services.

#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/vatsim/vatsim_events_screen.h"
#include "screens/vatsim/vatsim_info_screen.h"
#include "vatsim_stand_in.h"

#include <QDeadlineTimer>
#include <functional>
#include <memory>

namespace {

// The stand-in of the scene being rendered; replaced by the next one.
std::unique_ptr<VatsimStandIn>& currentStandIn() {
    // The static keeps the VatsimStandIn alive after standIn returns, and lets atc_refresh_failed
    // reach the same object later through currentStandIn.
    static std::unique_ptr<VatsimStandIn> current;
    return current;
}

VatsimStandIn& standIn(ScreenHarness& h) {
    std::unique_ptr<VatsimStandIn>& current = currentStandIn();
    // Each call builds a new VatsimStandIn and assigns it here, which destroys the previous
    // scene's object. Answers therefore never carry over between scenes, and a reference from an
    // earlier call must not be used after the next one.
    current = std::make_unique<VatsimStandIn>(h);
    VatsimStandIn& net = *current;
    // Feed, METAR and events answers are preset. A scene that needs a different answer overrides
    // it after this returns, as events_none does with eventsPath.
    net.answer(VatsimStandIn::feedPath, VatsimStandIn::fixture("network/vatsim_feed_small.json"));
    net.answer(VatsimStandIn::metarPath,
               "EDDF 161150Z 24015G25KT 200V280 9999 -RA BKN012 OVC030 15/10 Q1013 NOSIG");
    net.answer(VatsimStandIn::eventsPath, VatsimStandIn::fixture("network/vatsim_events.json"));
    return net;
}

// Polls in 20 ms settles while busy() is true, for at most the 5000 ms deadline. It then always
// settles 150 more, so a scene that never stops being busy still renders whatever state it
// reached.
void waitWhile(ScreenHarness& h, const std::function<bool()>& busy) {
    const QDeadlineTimer deadline(5000);
    while (busy() && !deadline.hasExpired())
        h.settle(20);
    h.settle(150);
}

VatsimInfoScreen* openAtc(ScreenHarness& h) {
    // The returned reference is dropped. The object stays reachable through currentStandIn, and
    // its answers are in place before the screen below is shown.
    standIn(h);
    auto* screen = new VatsimInfoScreen(h.state());
    h.show(new MainMenuScreen(h.state()), screen);
    // No load call follows show, so the stats load begins on its own. This waits until hasStats
    // turns true or the deadline passes.
    waitWhile(h, [screen] { return !screen->hasStats(); });
    return screen;
}

QList<Scene> vatsimScenes() {
    return {
        {"atc_empty", [](ScreenHarness& h) { openAtc(h); }},
        {"atc_airport",
         [](ScreenHarness& h) {
             VatsimInfoScreen* screen = openAtc(h);
             // The code is entered in lower case here, while atc_refresh_failed enters "EDDF".
             screen->setAirportCode("eddf");
             screen->searchAirport();
             waitWhile(h, [screen] { return screen->airportLoading(); });
         }},
        {"atc_route",
         [](ScreenHarness& h) {
             VatsimInfoScreen* screen = openAtc(h);
             // Tab index 1 is selected before the departure and arrival codes are set.
             screen->selectTab(1);
             screen->setDepartureCode("EDDF");
             screen->setArrivalCode("EGLL");
             screen->searchRoute();
             waitWhile(h, [screen] { return screen->routeLoading(); });
         }},
        {"atc_invalid_code",
         [](ScreenHarness& h) {
             VatsimInfoScreen* screen = openAtc(h);
             // A two-letter code is searched, and only a fixed 100 settle follows, not waitWhile.
             screen->setAirportCode("ED");
             screen->searchAirport();
             h.settle(100);
         }},
        // The network cannot be reached and nothing is held: no false "no ATC".
        {"atc_offline",
         [](ScreenHarness& h) {
             // Unlike openAtc, standIn(h) is not called, so this scene sets up no answers of its
             // own.
             auto* screen = new VatsimInfoScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
             screen->setAirportCode("EGLL");
             screen->searchAirport();
             waitWhile(h, [screen] { return screen->airportLoading(); });
         }},
        // A refresh that failed keeps the airport shown; the feed's age turns amber.
        {"atc_refresh_failed",
         [](ScreenHarness& h) {
             VatsimInfoScreen* screen = openAtc(h);
             screen->setAirportCode("EDDF");
             screen->searchAirport();
             waitWhile(h, [screen] { return screen->airportLoading(); });
             // This is the object openAtc created, fetched back through currentStandIn because
             // openAtc returns only the screen.
             VatsimStandIn& net = *currentStandIn();
             // The feed fails only after the first search has finished, so the second search runs
             // against data already shown.
             net.fail(VatsimStandIn::feedPath);
             // The harness clock moves 5 * 60 * 1000 (300000) before the repeated search.
             h.clock().advance(5 * 60 * 1000);
             screen->searchAirport();
             waitWhile(h, [screen] { return screen->airportLoading(); });
         }},
        {"atc_route_offline",
         [](ScreenHarness& h) {
             auto* screen = new VatsimInfoScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
             screen->selectTab(1);
             screen->setDepartureCode("EDDF");
             screen->setArrivalCode("EGLL");
             screen->searchRoute();
             waitWhile(h, [screen] { return screen->routeLoading(); });
         }},
        {"events_offline",
         [](ScreenHarness& h) {
             auto* screen = new VatsimEventsScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
             waitWhile(h, [screen] { return screen->isLoading(); });
         }},
        {"events_list",
         [](ScreenHarness& h) {
             standIn(h);
             auto* screen = new VatsimEventsScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
             waitWhile(h, [screen] { return screen->isLoading(); });
         }},
        {"events_none",
         [](ScreenHarness& h) {
             // The events answer set by standIn is replaced with an empty data array before the
             // screen is created.
             standIn(h).answer(VatsimStandIn::eventsPath, R"({"data":[]})");
             auto* screen = new VatsimEventsScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
             waitWhile(h, [screen] { return screen->isLoading(); });
         }},
    };
}

// A namespace-scope object registers vatsimScenes under "vatsim" during static initialisation.
const SceneRegistration registration("vatsim", vatsimScenes);

} // namespace
