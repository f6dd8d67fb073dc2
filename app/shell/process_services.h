#pragma once

#include "data/services/app_services.h"

#include <QString>
#include <memory>

// The app's composition root: every process-wide service, built once at start
// in dependency order (platform first, then the services built on it) and torn
// down in reverse. Only main() makes one.
class ProcessServices {
public:
    // The preferences in `preferencesFile`; empty: the file in the app-data
    // location.
    explicit ProcessServices(const QString& preferencesFile = QString());
    ~ProcessServices();
    ProcessServices(const ProcessServices&) = delete;
    ProcessServices& operator=(const ProcessServices&) = delete;

    AppServices& services() { return m_services; }

    // How many were built in this process: tests check that a screen given
    // its own services never brought the app's up behind their back.
    static int builtCount();

private:
    struct Owned;
    std::unique_ptr<Owned> m_owned;
    AppServices m_services;
};
