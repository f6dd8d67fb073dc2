// Start-up benchmark: time from process start to the first frame of the main
// menu (offscreen, software rendering), peak resident memory, and the CPU the
// idle main menu costs. Prints figures; it asserts nothing.
//
// Without arguments it is the driver: it starts itself several times with
// "--child" and reports the median. The child runs the app's start-up and
// prints its measurements on stdout.

#include "core/platform_chrome.h"
#include "core/preferences_store.h"
#include "navigation/navigator.h"
#include "screens/menu/main_menu_screen.h"
#include "shell/app.h"
#include "shell/app_state.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>

namespace {

constexpr int runs = 5;
constexpr int idleSeconds = 5;

qint64 monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QCoro::Task<> startApp(QString preferencesPath) {
    auto* preferences = new SqlitePreferencesStore(preferencesPath);
    StartupServices services;
    services.preferences = preferences;
    services.chrome = &PlatformChrome::instance();
    SettingsProvider* settings = co_await runStartup(services);
    auto* state = new AppState(*settings, qApp);
    auto* app = new AviluneApp(*state, qApp);
    state->navigator().replaceAll(new MainMenuScreen(*state), 0);
    QQuickWindow* window = app->window();
    window->resize(1280, 800);
    auto* firstFrame = new QMetaObject::Connection;
    *firstFrame = QObject::connect(window, &QQuickWindow::frameSwapped, qApp, [firstFrame] {
        QObject::disconnect(*firstFrame);
        delete firstFrame;
        std::printf("first_frame_us %lld\n", static_cast<long long>(monotonicMicros()));
        std::printf("rss_first_frame_kib %ld\n", peakRssKiB());
        const double cpuAtStart = cpuSeconds();
        QTimer::singleShot(idleSeconds * 1000, qApp, [cpuAtStart] {
            std::printf("idle_cpu_percent %.3f\n", (cpuSeconds() - cpuAtStart) * 100.0 / idleSeconds);
            std::printf("peak_rss_kib %ld\n", peakRssKiB());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
    window->show();
}

int child(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QTemporaryDir dir;
    startApp(dir.filePath("preferences.sqlite"));
    return application.exec();
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child(argc, argv);

    QCoreApplication application(argc, argv);
    QList<double> startMs, rssMiB, peakMiB, idleCpu;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        process.setProcessEnvironment(environment);
        const qint64 launched = monotonicMicros();
        process.start(QCoreApplication::applicationFilePath(), {"--child"});
        if (!process.waitForFinished(60000)) {
            std::fprintf(stderr, "run %d did not finish\n", run);
            return 1;
        }
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 2)
                continue;
            if (parts[0] == "first_frame_us")
                startMs.append(double(parts[1].toLongLong() - launched) / 1000.0);
            else if (parts[0] == "rss_first_frame_kib")
                rssMiB.append(parts[1].toDouble() / 1024.0);
            else if (parts[0] == "peak_rss_kib")
                peakMiB.append(parts[1].toDouble() / 1024.0);
            else if (parts[0] == "idle_cpu_percent")
                idleCpu.append(parts[1].toDouble());
        }
    }
    std::printf("runs: %d (median)\n", runs);
    std::printf("process start to first main-menu frame: %.1f ms\n", median(startMs));
    std::printf("resident memory at first frame: %.1f MiB\n", median(rssMiB));
    std::printf("peak resident memory after %d s idle: %.1f MiB\n", idleSeconds, median(peakMiB));
    std::printf("idle main menu CPU: %.2f %% of one core\n", median(idleCpu));
    return 0;
}
