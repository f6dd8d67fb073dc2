// One flight across the tools: the menu's flight strip with each airport's
// flight category, the flight's quick picks on the weather and ATC screens,
// and the flight typed on the SimBrief screen by a pilot without SimBrief.

#include "providers/flight_provider.h"
#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/performance/performance_screen.h"
#include "screens/simbrief/simbrief_screen.h"
#include "screens/vatsim/vatsim_info_screen.h"
#include "screens/weather/weather_screen.h"
#include "vatsim_stand_in.h"

#include <QDeadlineTimer>
#include <memory>

namespace {

// The stand-in of the scene being rendered; replaced by the next one.
VatsimStandIn& standIn(ScreenHarness& h) {
    static std::unique_ptr<VatsimStandIn> current;
    current = std::make_unique<VatsimStandIn>(h);
    return *current;
}

CurrentFlight frankfurtToHeathrow() {
    CurrentFlight flight;
    flight.departure = QStringLiteral("EDDF");
    flight.destination = QStringLiteral("EGLL");
    flight.alternate = QStringLiteral("EGKK");
    flight.callsign = QStringLiteral("DLH900");
    // Marked as coming from a plan, unlike the typed flight in the SimBrief scene.
    flight.origin = CurrentFlight::Origin::plan;
    return flight;
}

void settleUntil(ScreenHarness& h, const std::function<bool()>& done) {
    // QDeadlineTimer counts milliseconds, so the wait ends after five seconds even if done() never
    // holds.
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        h.settle(20);
    // The last settle runs whether the condition held or the deadline ran out.
    h.settle(100);
}

QList<Scene> flightScenes() {
    return {
        {"flight_strip",
         [](ScreenHarness& h) {
             VatsimStandIn& net = standIn(h);
             net.answer(VatsimStandIn::metarPath, "EDDF 171150Z 24008KT 9999 FEW030 08/02 Q1021 NOSIG");
             h.services().flight->setFlight(frankfurtToHeathrow());
             auto* menu = new MainMenuScreen(h.state());
             h.show(menu);
             // The flight names three airports, so the scene waits for at least three METAR
             // requests; all get the same answer.
             settleUntil(h, [&net] { return net.requests(VatsimStandIn::metarPath) >= 3; });
         }},
        {"flight_weather_picks",
         [](ScreenHarness& h) {
             h.services().flight->setFlight(frankfurtToHeathrow());
             h.show(new MainMenuScreen(h.state()), new WeatherScreen(h.state()));
         }},
        {"flight_atc_picks",
         [](ScreenHarness& h) {
             VatsimStandIn& net = standIn(h);
             // The ATC screen needs the network feed as well as the METAR.
             net.answer(VatsimStandIn::feedPath, VatsimStandIn::fixture("network/vatsim_feed_small.json"));
             net.answer(VatsimStandIn::metarPath, "EDDF 171150Z 24008KT 9999 FEW030 08/02 Q1021 NOSIG");
             h.services().flight->setFlight(frankfurtToHeathrow());
             auto* atc = new VatsimInfoScreen(h.state());
             h.show(new MainMenuScreen(h.state()), atc);
             // Picking starts a load; the scene waits until it ends.
             atc->pickAirport(QStringLiteral("EDDF"));
             settleUntil(h, [atc] { return !atc->airportLoading(); });
         }},
        // Filled from the plan, the runway and the METAR, each field with its source.
        {"flight_performance_filled",
         [](ScreenHarness& h) {
             VatsimStandIn& net = standIn(h);
             // A gusting wind, unlike the calm METAR of the other scenes.
             net.answer(VatsimStandIn::metarPath, "EDDF 171350Z 25012G22KT 9999 FEW030 08/02 Q1021 NOSIG");
             CurrentFlight flight = frankfurtToHeathrow();
             flight.departureRunway = QStringLiteral("25C");
             flight.takeoffWeight = 154000;
             // The weight is given in pounds, not the default unit.
             flight.weightUnit = WeightUnit::pounds;
             flight.aircraftType = QStringLiteral("A320");
             h.services().flight->setFlight(flight);
             auto* screen = new PerformanceScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
             // Ready once the runway picker has chosen a runway.
             settleUntil(h, [screen] { return !screen->runwayPicker()->pickedRunway().isEmpty(); });
         }},
        {"flight_simbrief_typed",
         [](ScreenHarness& h) {
             // Only departure and destination are typed: no callsign or alternate.
             h.services().flight->setTyped(QStringLiteral("EDDF"), QStringLiteral("LOWW"));
             auto* simbrief = new SimbriefScreen(h.state());
             h.show(new MainMenuScreen(h.state()), simbrief);
             // Waits for the screen's body to switch to its entry view.
             settleUntil(h, [simbrief] { return simbrief->body() == QStringLiteral("entry"); });
         }},
    };
}

const SceneRegistration registration("flight", flightScenes);

} // namespace
