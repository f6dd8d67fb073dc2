/*
 * Runs the start-up steps in a fixed order. The download manager, auth and SimBrief inits run
 * first, then the settings load, then two chrome calls. Each init and the settings load is wrapped
 * by guarded, so a std::exception from it is logged and the next step still runs.
 * startupServicesOf builds the step functions from the app's service pointers.
 */
#include "shell/startup.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/platform_chrome.h"
#include "core/preferences_store.h"
#include "data/services/app_services.h"
#include "data/services/auth_service.h"
#include "data/services/download_manager.h"
#include "data/services/simbrief_service.h"
#include "providers/settings_provider.h"

namespace {

// Both parameters are taken by value, so the coroutine frame keeps the prefix and the step alive
// across the suspension, even when the caller passed temporaries.
QCoro::Task<> guarded(QString failurePrefix, std::function<QCoro::Task<>()> step) {
    // An unset step is skipped without logging.
    if (!step)
        co_return;
    try {
        co_await step();
    } catch (const std::exception& error) {
        DebugLog::write(failurePrefix + errorText(error));
    }
}

} // namespace

// The steps run strictly in sequence, each awaited before the next one begins.
QCoro::Task<SettingsProvider*> runStartup(StartupServices services) {
    co_await guarded("DownloadManager init failed: ", services.initDownloadManager);
    co_await guarded("AuthService init failed: ", services.initAuthService);
    co_await guarded("SimbriefService init failed: ", services.initSimbriefService);

    // Created even when every earlier step failed, and returned to the caller, which takes
    // ownership. It is never null, because new throws rather than returning null.
    auto* settings = new SettingsProvider(*services.preferences);
    // Named first: GCC 12 miscompiles lambdas and braced temporaries written
    // inside a co_await expression.
    std::function<QCoro::Task<>()> loadSettings = [settings]() -> QCoro::Task<> {
        settings->init();
        co_return;
    };
    co_await guarded("SettingsProvider init failed: ", loadSettings);

    // The chrome calls are not wrapped in guarded, so an exception from them ends the start-up
    // task. services.chrome and services.preferences must be set.
    co_await services.chrome->allowAllOrientations();
    services.chrome->setSystemBarStyle(0x0A0E14, true);
    co_return settings;
}

// The functions capture raw pointers to the app's services, so those services must outlive every
// call made through them.
StartupServices startupServicesOf(const AppServices& app) {
    StartupServices services;
    DownloadManager* downloads = app.downloads;
    AuthService* auth = app.auth;
    SimbriefService* simbrief = app.simbrief;
    // Each function returns the task from the service's init(); runStartup awaits it.
    services.initDownloadManager = [downloads] { return downloads->init(); };
    services.initAuthService = [auth] { return auth->init(); };
    services.preferences = app.preferences;
    services.chrome = app.chrome;
    services.initSimbriefService = [simbrief] { return simbrief->init(); };
    return services;
}
