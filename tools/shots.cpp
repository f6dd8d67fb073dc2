// Renders every screen in the day and the night palette at a tablet and a
// phone size, to PNG files in the directory given as the first argument. A
// second argument renders only the scenes whose names begin with it.
// With "--live-toggle <directory> [prefix]" it checks instead that switching
// night mode on a shown screen paints what starting in that mode paints, and
// exits non-zero when a scene differs.

#include "live_toggle.h"
#include "navigation/navigator.h"
#include "scene.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/units/unit_converter_screen.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <functional>

namespace {

MainMenuScreen* menu(ScreenHarness& h) {
    return new MainMenuScreen(h.state());
}

QList<Scene> scenes() {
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
             converter->setInput("1e308");
             h.show(menu(h), converter);
         }},
        {"quick_switcher",
         [](ScreenHarness& h) {
             h.show(menu(h), new UnitConverterScreen(h.state()));
             h.click("quickSwitcherButton");
             h.settle(300);
         }},
    };
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QList<Scene> allScenes = scenes() + accountScenes() + menuScenes() + performanceScenes() +
                                   checklistScenes() + checklistWorkScenes() + settingsScenes();
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--live-toggle")) {
        const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
        return checkLiveNightToggle(allScenes, QString::fromLocal8Bit(argv[2]), only) == 0 ? 0 : 1;
    }
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/shots");
    QDir().mkpath(outDir);
    QTextStream out(stdout);
    int failures = 0;
    const QList<QPair<QString, QSize>> sizes = {{"tablet", {1280, 800}}, {"phone", {412, 915}}};
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Scene& scene : allScenes) {
        if (!scene.name.startsWith(only))
            continue;
        for (bool night : {false, true}) {
            const QList<QPair<QString, QSize>> sceneSizes =
                scene.size ? QList<QPair<QString, QSize>>{{QStringLiteral("%1x%2")
                                                               .arg(scene.size->width())
                                                               .arg(scene.size->height()),
                                                           *scene.size}}
                           : sizes;
            for (const auto& [sizeName, size] : sceneSizes) {
                ScreenHarness::Options options;
                options.nightMode = night;
                options.size = size;
                if (scene.account)
                    options.authService = scene.account();
                ScreenHarness harness(options);
                scene.setUp(harness);
                const QString file = QStringLiteral("%1/%2_%3_%4.png")
                                         .arg(outDir, scene.name, night ? "night" : "day", sizeName);
                if (harness.saveScreenshot(file)) {
                    out << file << "\n";
                } else {
                    out << "FAILED " << file << "\n";
                    ++failures;
                }
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
