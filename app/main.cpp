#include "core/constants.h"
#include "core/detached_task.h"
#include "navigation/navigator.h"
#include "providers/settings_provider.h"
#include "screens/splash/splash_screen.h"
#include "shell/app.h"
#include "shell/app_state.h"
#include "shell/startup.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQuickWindow>
#include <memory>

namespace {

// What the run keeps alive; torn down in reverse order once the event loop ends,
// so the views go before the state they show.
struct Running {
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AviluneApp> app;
};

QCoro::Task<> start(Running& running) {
    running.settings.reset(co_await runStartup(defaultStartupServices()));
    running.state = std::make_unique<AppState>(*running.settings);
    running.app = std::make_unique<AviluneApp>(*running.state);
    if (!running.app->window()) {
        QCoreApplication::exit(1);
        co_return;
    }
    running.state->navigator().replaceAll(new SplashScreen(*running.state), 0);
    running.app->window()->show();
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
    Running running;
    detach(start(running), "Starting the app");
    const int status = application.exec();
    running.app.reset();
    running.state.reset();
    return status;
}
