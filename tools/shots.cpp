// Renders every screen in the day and the night palette at a tablet and a
// phone size, to PNG files in the directory given as the first argument. A
// second argument renders only the scenes whose names begin with it.

#include "scene.h"
#include "screen_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/shots");
    QDir().mkpath(outDir);
    QTextStream out(stdout);
    int failures = 0;
    const QList<QPair<QString, QSize>> sizes = {{"tablet", {1280, 800}}, {"phone", {412, 915}}};
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Scene& scene : registeredScenes()) {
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
