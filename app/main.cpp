#include "app.h"
#include "app_state.h"
#include "core/constants.h"
#include "navigator.h"
#include "screens/splash_screen.h"
#include "startup.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace {

QCoro::Task<> start() {
    SettingsProvider* settings = co_await runStartup(defaultStartupServices());
    auto* state = new AppState(*settings, qApp);
    auto* app = new AviluneApp(*state, qApp);
    if (!app->window()) {
        QCoreApplication::exit(1);
        co_return;
    }
    state->navigator().replaceAll(new SplashScreen(*state), 0);
    app->window()->show();
}

} // namespace

int main(int, char** argv) {
    // The program takes no command line: Qt sees the program name only.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    QGuiApplication::setOrganizationName(AppConstants::appName);
    QGuiApplication::setApplicationName(AppConstants::appName);
    QGuiApplication::setApplicationVersion(AppConstants::version);
    start();
    return application.exec();
}
