#include "core/constants.h"
#include "core/detached_task.h"
#include "core/single_instance.h"
#include "navigation/navigator.h"
#include "providers/settings_provider.h"
#include "screens/splash/splash_screen.h"
#include "shell/app.h"
#include "shell/app_state.h"
#include "shell/process_services.h"
#include "shell/startup.h"
#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQuickWindow>
#include <memory>

namespace {

// What the run keeps alive; torn down in reverse order once the event loop ends,
// so the views go before the state they show.
struct Running {
    std::unique_ptr<ProcessServices> services;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AviluneApp> app;
    std::unique_ptr<WindowPlacementKeeper> placement;
};

QCoro::Task<> start(Running& running) {
    running.services = std::make_unique<ProcessServices>();
    const StartupServices services = startupServicesOf(running.services->services());
    running.settings.reset(co_await runStartup(services));
    running.state = std::make_unique<AppState>(*running.settings, running.services->services());
    running.app = std::make_unique<AviluneApp>(*running.state);
    if (!running.app->window()) {
        QCoreApplication::exit(1);
        co_return;
    }
    running.placement =
        std::make_unique<WindowPlacementKeeper>(*running.app->window(), *services.preferences);
    running.state->navigator().replaceAll(new SplashScreen(*running.state), 0);
    running.placement->show();
}

// A later start asked for the window: bring it to the front, as it was.
void bringToFront(const Running& running) {
    QQuickWindow* window = running.app ? running.app->window() : nullptr;
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

int main(int, char** argv) {
    // The program takes no command line: Qt sees the program name only.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    QGuiApplication::setOrganizationName(AppConstants::appName);
    QGuiApplication::setApplicationName(AppConstants::appName);
    QGuiApplication::setApplicationVersion(AppConstants::version);
    // Ties the window to its launcher and icon (taskbars, Wayland docks).
    QGuiApplication::setDesktopFileName(QStringLiteral("app.avilune.Avilune"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/avilune/app.avilune.Avilune.png")));
    // English (United States) is the only supported locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (!instance.claim())
        return 0;
    Running running;
    QObject::connect(&instance, &SingleInstance::activationRequested, [&running] { bringToFront(running); });
    detach(start(running), "Starting the app");
    const int status = application.exec();
    running.placement.reset();
    running.app.reset();
    running.state.reset();
    running.settings.reset();
    running.services.reset();
    return status;
}
