/*
 * Renders each selected scene in two fresh harnesses, one started in day and one started in night,
 * and grabs each window before and after toggling night mode. The toggled render of one start is
 * compared pixel by pixel with the untoggled render of the other start, in both directions. Every
 * grab goes through render as ARGB32, which lets differingPixels read scanlines as raw QRgb
 * values. Each differing pair is saved as two PNGs and reported on standard output.
 */
#include "live_toggle.h"

#include "screen_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTextStream>

namespace {

const QSize tabletSize(1280, 800);

QImage render(ScreenHarness& harness) {
    harness.settle(100);
    QQuickWindow* window = harness.window();
    // With no window the result is a null image, which differingPixels always counts as differing.
    return window ? window->grabWindow().convertToFormat(QImage::Format_ARGB32) : QImage();
}

// Pixels that differ; every pixel when the sizes differ or nothing was drawn.
qsizetype differingPixels(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return qsizetype(qMax(a.width() * a.height(), b.width() * b.height()) + 1);
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += lineA[x] != lineB[x] ? 1 : 0;
    }
    return count;
}

struct Renders {
    QImage started; // as the scene comes up in its palette
    QImage toggled; // the same screen after night mode was switched
};

// The harness is destroyed on return, after both grabs are taken, so each scene starts from a
// clean harness.
Renders startAndToggle(const Scene& scene, QSize size, bool night) {
    ScreenHarness::Options options;
    options.nightMode = night;
    options.size = size;
    if (scene.account)
        options.authService = scene.account();
    ScreenHarness harness(options);
    scene.setUp(harness);
    Renders renders;
    renders.started = render(harness);
    harness.settings().toggleNightMode();
    renders.toggled = render(harness);
    return renders;
}

} // namespace

int checkLiveNightToggle(const QList<Scene>& scenes, const QString& outDir, const QString& only) {
    QTextStream out(stdout);
    QDir().mkpath(outDir);
    // A steady text cursor: its blinking would tell two renders apart.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    int failures = 0;
    for (const Scene& scene : scenes) {
        if (!scene.name.startsWith(only))
            continue;
        const QSize size = scene.size.value_or(tabletSize);
        const QString sceneName =
            QStringLiteral("%1_%2x%3").arg(scene.name).arg(size.width()).arg(size.height());
        // Four renders per scene: fromDay.started is day, fromDay.toggled should look like night,
        // and the reverse for fromNight.
        const Renders fromDay = startAndToggle(scene, size, false);
        const Renders fromNight = startAndToggle(scene, size, true);
        // Switched to night against started at night, and the other way round.
        const struct {
            const char* direction;
            const QImage& toggled;
            const QImage& started;
        } pairs[] = {{"day_to_night", fromDay.toggled, fromNight.started},
                     {"night_to_day", fromNight.toggled, fromDay.started}};
        bool differs = false;
        for (const auto& pair : pairs) {
            const qsizetype pixels = differingPixels(pair.toggled, pair.started);
            if (pixels == 0)
                continue;
            differs = true;
            // For example, outDir "out", scene "main_menu" at 1280x800 and direction day_to_night
            // give "out/main_menu_1280x800_day_to_night" plus "_toggled.png" and "_started.png".
            const QString stem = QStringLiteral("%1/%2_%3").arg(outDir, sceneName, pair.direction);
            pair.toggled.save(stem + "_toggled.png");
            pair.started.save(stem + "_started.png");
            out << "DIFFERS " << sceneName << " " << pair.direction << ": " << pixels << " pixels\n";
        }
        // A scene counts as one failure even when both directions differ.
        if (differs)
            ++failures;
        else
            out << "same " << sceneName << "\n";
        out.flush();
    }
    return failures;
}
