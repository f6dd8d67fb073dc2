/*
 * Registers the main menu and unit converter scenes under the "unit_converter" group. Each scene
 * gets a new menu from menu() and sets up the converter before showing it over that menu. The
 * switcher scene is the exception: it clicks the quick switcher button after the screens are
 * shown.
 */
#include "scene.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/units/unit_converter_screen.h"

namespace {

MainMenuScreen* menu(ScreenHarness& h) {
    return new MainMenuScreen(h.state());
}

// The main menu, the unit converter over it and its quick switcher open.
QList<Scene> unitConverterScenes() {
    return {
        {"main_menu", [](ScreenHarness& h) { h.show(menu(h)); }},
        {"unit_converter_empty",
         [](ScreenHarness& h) { h.show(menu(h), new UnitConverterScreen(h.state())); }},
        {"unit_converter_speed",
         [](ScreenHarness& h) {
             auto* converter = new UnitConverterScreen(h.state());
             converter->selectCategory(1);
             converter->setInput("100");
             h.show(menu(h), converter);
         }},
        {"unit_converter_huge",
         [](ScreenHarness& h) {
             auto* converter = new UnitConverterScreen(h.state());
             // 1e308 is close to the largest finite double, so the converter is shown with an
             // input at the edge of that range.
             converter->setInput("1e308");
             h.show(menu(h), converter);
         }},
        {"quick_switcher",
         [](ScreenHarness& h) {
             h.show(menu(h), new UnitConverterScreen(h.state()));
             h.click("quickSwitcherButton");
             // The 300 ms settle lets the switcher finish opening before the grab.
             h.settle(300);
         }},
    };
}

const SceneRegistration registration("unit_converter", unitConverterScenes);

} // namespace
