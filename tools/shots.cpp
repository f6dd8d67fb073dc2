// Renders every screen in the day and the night palette at a tablet and a
// phone size, to PNG files in the directory given as the first argument. A
// second argument renders only the scenes whose names begin with it.
// With "--live-toggle <directory> [prefix]" it checks instead that switching
// night mode on a shown screen paints what starting in that mode paints, and
// exits non-zero when a scene differs.
// With "--check-accessibility [prefix]" it checks instead that a screen
// reader can name every control of every scene, and exits non-zero when one
// cannot.
// "--scale=<factor>" anywhere renders at that device pixel ratio (as a
// high-density screen does) and adds "_x<factor>" to the file names.

#include "accessibility_scan.h"
#include "live_toggle.h"
#include "scene.h"
#include "screen_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// The "--scale=<factor>" option, taken out of the arguments; empty without one.
QString takeScaleOption(int& argc, char** argv) {
    QString scale;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QStringLiteral("--scale=")))
            scale = argument.mid(8);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return scale;
}

// What the last scene's window handed over for deletion (a spinner's drawing
// surface, for one) is deleted only by the event loop: run it once more, so
// nothing is left behind when the tool ends.
void releaseLastScene() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    const QString scale = takeScaleOption(argc, argv);
    if (!scale.isEmpty()) {
        // Read once, when the application starts: it must be set before.
        qputenv("QT_SCALE_FACTOR", scale.toLocal8Bit());
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    }
    QGuiApplication app(argc, argv);
    const QString scaleSuffix = scale.isEmpty() ? QString() : QStringLiteral("_x") + scale;
    const QList<Scene> allScenes = registeredScenes();
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--live-toggle")) {
        const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
        const int differing = checkLiveNightToggle(allScenes, QString::fromLocal8Bit(argv[2]), only);
        releaseLastScene();
        return differing == 0 ? 0 : 1;
    }
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--check-accessibility")) {
        const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        const int failing = checkAccessibleNames(allScenes, only);
        releaseLastScene();
        return failing == 0 ? 0 : 1;
    }
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/shots");
    QDir().mkpath(outDir);
    QTextStream out(stdout);
    int failures = 0;
    // The narrowest a phone in portrait is: every screen must still work there.
    const QList<QPair<QString, QSize>> sizes = {
        {"tablet", {1280, 800}}, {"phone", {412, 915}}, {"narrow", {320, 640}}};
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
                const QString file =
                    QStringLiteral("%1/%2_%3_%4%5.png")
                        .arg(outDir, scene.name, night ? "night" : "day", sizeName, scaleSuffix);
                if (harness.saveScreenshot(file)) {
                    out << file << "\n";
                } else {
                    out << "FAILED " << file << "\n";
                    ++failures;
                }
            }
        }
    }
    releaseLastScene();
    return failures == 0 ? 0 : 1;
}
