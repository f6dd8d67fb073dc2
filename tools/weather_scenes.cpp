// The weather screen: a European station with its TAF and ATIS, a US station
// reporting in statute miles in IFR with SIGMET cards, and a station without
// a METAR. The data comes from a local stand-in for the weather services.

#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/weather/weather_screen.h"
#include "vatsim_stand_in.h"

#include <QDeadlineTimer>
#include <QQuickItem>
#include <memory>

namespace {

// The TAF JSON for KORD is kept inline rather than loaded through VatsimStandIn::fixture, and
// serveChicago serves it for tafPath.
const QByteArray chicagoTaf =
    R"([{"icaoId":"KORD","rawTAF":"TAF KORD 161720Z 1618/1724 27012G22KT 1 1/2SM -SN BR OVC008 TEMPO 1618/1622 3/4SM SN OVC005 FM170200 29010KT 4SM -SN OVC012",
  "fcsts":[{"timeFrom":"2026-12-16T18:00:00Z","timeTo":"2026-12-18T00:00:00Z","wdir":270,"wspd":12,"wgst":22,"visib":"1.5","wxString":"-SN BR","clouds":[{"cover":"OVC","base":8}]},
           {"fcstChange":"TEMPO","timeFrom":"2026-12-16T18:00:00Z","timeTo":"2026-12-16T22:00:00Z","visib":0.75,"wxString":"SN","clouds":[{"cover":"OVC","base":5}]},
           {"fcstChange":"FM","timeFrom":"2026-12-17T02:00:00Z","timeTo":"2026-12-18T00:00:00Z","wdir":290,"wspd":10,"visib":4,"wxString":"-SN","clouds":[{"cover":"OVC","base":12}]}]}])";

// The stand-in of the scene being rendered; replaced by the next one.
VatsimStandIn& standIn(ScreenHarness& h) {
    // This static belongs to this file's anonymous namespace and is separate from the one in
    // vatsim_scenes.cpp. Each call replaces the previous object and presets no answers, leaving
    // serveFrankfurt or serveChicago to supply them.
    static std::unique_ptr<VatsimStandIn> current;
    current = std::make_unique<VatsimStandIn>(h);
    return *current;
}

// Shows the screen, enters the code, starts a fetch and polls isLoading in 20 ms settles for up to
// 5000 ms. It then settles 100 and returns the screen so a scene can fetch again.
WeatherScreen* fetched(ScreenHarness& h, const QString& code) {
    auto* screen = new WeatherScreen(h.state());
    h.show(new MainMenuScreen(h.state()), screen);
    screen->setIcao(code);
    screen->fetch();
    const QDeadlineTimer deadline(5000);
    while (screen->isLoading() && !deadline.hasExpired())
        h.settle(20);
    h.settle(100);
    return screen;
}

// Scrolls the results so that the item named `objectName` is at the top.
void scrollTo(ScreenHarness& h, const QString& objectName) {
    QQuickItem* results = h.item("weatherResults");
    QQuickItem* target = h.item(objectName);
    // If either objectName is not found, the view is left unscrolled.
    if (!results || !target)
        return;
    // This is the largest valid contentY. For example, contentHeight 1200 with height 800 gives
    // 400, and content shorter than the view gives 0.
    const qreal end = qMax<qreal>(0, results->property("contentHeight").toReal() - results->height());
    // The target's top edge is mapped into the content item's coordinates, which contentY is
    // measured in.
    const qreal y =
        target->mapToItem(results->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
    // y - 12 leaves a 12-unit margin above the target, clamped to 0..end. For example, y 700 gives
    // 688, capped to 400 when end is 400, and y 5 gives 0.
    results->setProperty("contentY", qMin(end, qMax<qreal>(0, y - 12)));
    h.settle(50);
}

void serveFrankfurt(VatsimStandIn& net) {
    net.answer(VatsimStandIn::metarPath,
               "EDDF 161150Z AUTO 24015G25KT 200V280 9999 -RA BKN012 OVC030 15/10 Q1013 NOSIG");
    net.answer(VatsimStandIn::tafPath, VatsimStandIn::fixture("weather/taf_text_times.json"));
    // An empty array means the Frankfurt scenes get no SIGMET data.
    net.answer(VatsimStandIn::sigmetPath, "[]");
    net.answer(VatsimStandIn::feedPath, VatsimStandIn::fixture("network/vatsim_feed_small.json"));
}

void serveChicago(VatsimStandIn& net) {
    net.answer(
        VatsimStandIn::metarPath,
        "KORD 161751Z 27012G20KT 1 1/2SM R10L/4500VP6000FT -SN BR OVC008 M04/M06 A2994 RMK AO2 SNB32 P0002");
    net.answer(VatsimStandIn::tafPath, chicagoTaf);
    net.answer(VatsimStandIn::sigmetPath, VatsimStandIn::fixture("weather/sigmet_text_times.json"));
    net.answer(VatsimStandIn::feedPath, VatsimStandIn::fixture("network/vatsim_feed_small.json"));
}

QList<Scene> weatherScenes() {
    return {
        {"weather_empty",
         [](ScreenHarness& h) {
             // No fetch is started, so the screen renders before any code is entered.
             auto* screen = new WeatherScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
         }},
        {"weather_eddf",
         [](ScreenHarness& h) {
             serveFrankfurt(standIn(h));
             // The code is entered in lower case, while the other Frankfurt scenes use "EDDF".
             fetched(h, "eddf");
         }},
        {"weather_eddf_taf",
         [](ScreenHarness& h) {
             serveFrankfurt(standIn(h));
             fetched(h, "EDDF");
             scrollTo(h, "atisBox");
         }},
        {"weather_kord_ifr",
         [](ScreenHarness& h) {
             serveChicago(standIn(h));
             fetched(h, "KORD");
         }},
        {"weather_kord_sigmets",
         [](ScreenHarness& h) {
             serveChicago(standIn(h));
             fetched(h, "KORD");
             scrollTo(h, "advisoriesBox");
         }},
        // Nothing answers: what failed, and RETRY, instead of a false "no METAR".
        {"weather_offline",
         [](ScreenHarness& h) {
             // No standIn(h) call precedes this, so no answers are set up for the fetch.
             auto* screen = new WeatherScreen(h.state());
             h.show(new MainMenuScreen(h.state()), screen);
             screen->setIcao("EGLL");
             screen->fetch();
             const QDeadlineTimer deadline(5000);
             while (screen->isLoading() && !deadline.hasExpired())
                 h.settle(20);
             h.settle(100);
         }},
        // A refresh that failed keeps the weather shown, with its age.
        {"weather_refresh_failed",
         [](ScreenHarness& h) {
             // The reference stays valid for the whole scene because standIn is not called again
             // inside it.
             VatsimStandIn& net = standIn(h);
             serveFrankfurt(net);
             WeatherScreen* screen = fetched(h, "EDDF");
             // Only the METAR fails, and only after the first fetch has completed and its results
             // are shown.
             net.fail(VatsimStandIn::metarPath);
             // The harness clock moves 3 * 3600 * 1000 (10800000) before the second fetch.
             h.clock().advance(3 * 3600 * 1000);
             screen->fetch();
             const QDeadlineTimer deadline(5000);
             while (screen->isLoading() && !deadline.hasExpired())
                 h.settle(20);
             h.settle(100);
         }},
        {"weather_no_metar",
         [](ScreenHarness& h) {
             VatsimStandIn& net = standIn(h);
             serveFrankfurt(net);
             // The METAR answer becomes an empty body while the TAF, SIGMET and feed answers from
             // serveFrankfurt remain.
             net.answer(VatsimStandIn::metarPath, "");
             fetched(h, "EDDX");
         }},
    };
}

// Registers weatherScenes under "weather" during static initialisation.
const SceneRegistration registration("weather", weatherScenes);

} // namespace
