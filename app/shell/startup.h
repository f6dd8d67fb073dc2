#pragma once

#include <QCoro/QCoroTask>
#include <functional>

struct AppServices;
class PreferencesStore;
class PlatformChrome;
class SettingsProvider;

// The services brought up before the first screen, each awaited in turn and
// each guarded on its own: a failure is logged and the start goes on.
struct StartupServices {
    std::function<QCoro::Task<>()> initDownloadManager;
    std::function<QCoro::Task<>()> initAuthService;
    PreferencesStore* preferences = nullptr;
    PlatformChrome* chrome = nullptr;
    std::function<QCoro::Task<>()> initSimbriefService;
};

// Runs the start-up sequence and returns the loaded settings (never null).
QCoro::Task<SettingsProvider*> runStartup(StartupServices services);

// The start-up steps of a normal run, on the app's services.
StartupServices startupServicesOf(const AppServices& services);
