#pragma once

#include <QCoro/QCoroTask>
#include <functional>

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

// The services of a normal run.
StartupServices defaultStartupServices();
