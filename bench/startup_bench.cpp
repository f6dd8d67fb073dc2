// Start-up benchmark: the app against a bare Qt Quick window (bare_window.cpp:
// one window, one text, the same fonts) and against the same window showing
// one Qt Quick Controls button instead ("--controls"). For each, the time from process
// start to the first frame (offscreen, software rendering), the peak resident
// memory at that frame and after an idle spell, the CPU of the idle window,
// and the shared libraries mapped at the first frame. The app's window shows
// the main menu. Prints figures; it asserts nothing.
//
// Without arguments it is the driver: it starts the app child ("--child" and
// the preferences file) and the bare window in turn, several times each after
// one run of each not counted, and reports the medians and the median of the
// run-by-run ratios app / bare window and app / Controls window.

#include "first_frame_report.h"

#include "navigation/navigator.h"
#include "providers/settings_provider.h"
#include "screens/menu/main_menu_screen.h"
#include "shell/app.h"
#include "shell/app_state.h"
#include "shell/process_services.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int runs = 5;
constexpr int idleSeconds = 5;

// What the app's child keeps alive; torn down before the application object.
struct Running {
    std::unique_ptr<ProcessServices> services;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AviluneApp> app;
};

// The app's own start-up sequence with the preferences in the given file;
// the window shows the main menu. The time of each step goes to stderr (the
// driver ignores it; run the child by hand to see where the time goes).
QCoro::Task<> startApp(Running& running, QString preferencesPath) {
    const qint64 begun = firstframe::monotonicMicros();
    const auto phase = [begun](const char* name) {
        std::fprintf(stderr, "%-34s %7.1f ms\n", name,
                     double(firstframe::monotonicMicros() - begun) / 1000.0);
    };
    // Every service uses this file, not the user's.
    running.services = std::make_unique<ProcessServices>(preferencesPath);
    phase("services built");
    StartupServices services;
    services.preferences = running.services->services().preferences;
    services.chrome = running.services->services().chrome;
    running.settings.reset(co_await runStartup(services));
    phase("start-up sequence done");
    running.state = std::make_unique<AppState>(*running.settings, running.services->services());
    phase("state built");
    running.app = std::make_unique<AviluneApp>(*running.state);
    phase("window loaded");
    running.state->navigator().replaceAll(new MainMenuScreen(*running.state), 0);
    phase("main menu shown");
    QQuickWindow* window = running.app->window();
    window->resize(1280, 800);
    firstframe::reportFirstFrame(window, idleSeconds);
    window->show();
}

int child(int argc, char** argv) {
    if (argc < 3)
        return 2;
    QGuiApplication application(argc, argv);
    Running running;
    startApp(running, QString::fromLocal8Bit(argv[2]));
    const int status = application.exec();
    running.app.reset();
    running.state.reset();
    running.settings.reset();
    running.services.reset();
    return status;
}

struct Figures {
    double startMs = 0, rssMiB = 0, peakMiB = 0, idleCpu = 0;
    QStringList libraries;
};

// One run of `program`; false when it did not finish or printed no frame.
bool measure(const QString& program, const QStringList& arguments, Figures& figures) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    process.setProcessEnvironment(environment);
    const qint64 launched = firstframe::monotonicMicros();
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return false;
    bool framed = false;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        if (parts[0] == "first_frame_us") {
            figures.startMs = double(parts[1].toLongLong() - launched) / 1000.0;
            framed = true;
        } else if (parts[0] == "rss_first_frame_kib") {
            figures.rssMiB = parts[1].toDouble() / 1024.0;
        } else if (parts[0] == "peak_rss_kib") {
            figures.peakMiB = parts[1].toDouble() / 1024.0;
        } else if (parts[0] == "idle_cpu_percent") {
            figures.idleCpu = parts[1].toDouble();
        } else if (parts[0] == "library") {
            figures.libraries.append(QString::fromLocal8Bit(parts[1]));
        }
    }
    return framed;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values[values.size() / 2];
}

template <typename Field> QList<double> column(const QList<Figures>& runs, Field field) {
    QList<double> values;
    for (const Figures& figures : runs)
        values.append(figures.*field);
    return values;
}

template <typename Field>
QList<double> ratios(const QList<Figures>& app, const QList<Figures>& yardstick, Field field) {
    QList<double> values;
    for (qsizetype i = 0; i < std::min(app.size(), yardstick.size()); ++i)
        if (yardstick[i].*field > 0)
            values.append(app[i].*field / (yardstick[i].*field));
    return values;
}

// The ratios are left out where a yardstick's figure is next to nothing.
template <typename Field>
void printRow(const char* label, const QList<Figures>& app, const QList<Figures>& bare,
              const QList<Figures>& controls, Field field, const char* format, bool withRatio = true) {
    std::printf("  %-40s", label);
    std::printf(format, median(column(app, field)));
    std::printf(format, median(column(bare, field)));
    std::printf(format, median(column(controls, field)));
    for (const QList<Figures>* yardstick : {&bare, &controls}) {
        const QList<double> values = withRatio ? ratios(app, *yardstick, field) : QList<double>();
        if (values.isEmpty())
            std::printf("%11s", "-");
        else
            std::printf("     %5.2fx", median(values));
    }
    std::printf("\n");
}

void printLibraries(const char* label, const QStringList& libraries) {
    std::printf("%s (%lld):", label, static_cast<long long>(libraries.size()));
    int column = 0;
    for (const QString& library : libraries) {
        if (column % 4 == 0)
            std::printf("\n   ");
        std::printf(" %-28s", qPrintable(library));
        ++column;
    }
    std::printf("\n");
}

QStringList without(QStringList from, const QStringList& removed) {
    from.removeIf([&removed](const QString& library) { return removed.contains(library); });
    return from;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child(argc, argv);

    QCoreApplication application(argc, argv);
    const QString bareWindow = QStringLiteral(AVILUNE_BARE_WINDOW);
    // One preferences file for all the app's runs, as a pilot's start finds
    // it: the first run, not counted, creates it (and fills the disk cache
    // for both programs).
    QTemporaryDir dir;
    const QStringList appArguments{"--child", dir.filePath("preferences.sqlite")};
    QList<Figures> app, bare, controls;
    for (int run = -1; run < runs; ++run) {
        // In turn, so a drift of the machine's speed falls on all alike.
        Figures appRun, bareRun, controlsRun;
        if (!measure(QCoreApplication::applicationFilePath(), appArguments, appRun)) {
            std::fprintf(stderr, "app run %d showed no frame\n", run);
            return 1;
        }
        if (!measure(bareWindow, {}, bareRun)) {
            std::fprintf(stderr, "bare window run %d showed no frame\n", run);
            return 1;
        }
        if (!measure(bareWindow, {QStringLiteral("--controls")}, controlsRun)) {
            std::fprintf(stderr, "Controls window run %d showed no frame\n", run);
            return 1;
        }
        if (run < 0)
            continue;
        app.append(appRun);
        bare.append(bareRun);
        controls.append(controlsRun);
    }
    std::printf("runs: %d of each, in turn (medians; ratios: median of the run-by-run ratios)\n", runs);
    std::printf("  %-40s%10s%10s%10s%11s%11s\n", "", "app", "bare", "controls", "app/bare", "app/contr.");
    printRow("process start to first frame, ms", app, bare, controls, &Figures::startMs, "%10.1f");
    printRow("resident memory at first frame, MiB", app, bare, controls, &Figures::rssMiB, "%10.1f");
    printRow("peak resident memory after idle, MiB", app, bare, controls, &Figures::peakMiB, "%10.1f");
    printRow("idle CPU, % of one core", app, bare, controls, &Figures::idleCpu, "%10.2f", false);
    std::printf("(the app's window shows the main menu; idle spell %d s)\n", idleSeconds);

    // From the last run of each; the set does not change between runs.
    const QStringList appLibraries = app.last().libraries;
    const QStringList bareLibraries = bare.last().libraries;
    std::printf("\nShared libraries mapped at the first frame\n");
    printLibraries("the app only", without(appLibraries, bareLibraries));
    printLibraries("the bare window only", without(bareLibraries, appLibraries));
    printLibraries("both", without(appLibraries, without(appLibraries, bareLibraries)));
    printLibraries("the app, not the Controls window", without(appLibraries, controls.last().libraries));
    return 0;
}
