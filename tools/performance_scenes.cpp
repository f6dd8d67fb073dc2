// The performance screen: the defaults, a takeoff and a landing result,
// another aircraft selected, and inputs its data cannot answer.

#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/performance/performance_screen.h"

#include <QQuickItem>

namespace {

PerformanceScreen* open(ScreenHarness& h) {
    auto* screen = new PerformanceScreen(h.state());
    h.show(new MainMenuScreen(h.state()), screen);
    return screen;
}

// Scrolls the page to its end, where the results are.
void scrollToResults(ScreenHarness& h) {
    h.settle(50);
    if (QQuickItem* scroll = h.item("performanceScroll")) {
        const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
        scroll->setProperty("contentY", qMax<qreal>(0, end));
    }
}

QList<Scene> performanceScenes() {
    return {
        {"performance_defaults", [](ScreenHarness& h) { open(h); }},
        {"performance_takeoff_ok",
         [](ScreenHarness& h) {
             open(h)->calculate();
             scrollToResults(h);
         }},
        {"performance_landing_insufficient",
         [](ScreenHarness& h) {
             PerformanceScreen* screen = open(h);
             screen->selectMode(1);
             screen->setQnhText("1013.25");
             screen->setWindText("5");
             screen->selectWind(1);
             screen->setRunwayText("1400");
             screen->calculate();
             scrollToResults(h);
         }},
        {"performance_b737", [](ScreenHarness& h) { open(h)->selectAircraft(2); }},
        // A headwind beyond what the wind factor can answer: no pass is shown.
        {"performance_check_inputs",
         [](ScreenHarness& h) {
             PerformanceScreen* screen = open(h);
             screen->setWindText("100");
             screen->calculate();
             scrollToResults(h);
         }},
    };
}

const SceneRegistration registration("performance", performanceScenes);

} // namespace
