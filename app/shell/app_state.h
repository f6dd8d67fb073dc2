#pragma once

#include <QJSEngine>
#include <QObject>
#include <memory>

#include "data/services/app_services.h"

class SettingsProvider;
class AuthProvider;
class AircraftProvider;
class ChartsProvider;
class ChecklistProvider;
class Navigator;
class ToolCatalogue;
class Palette;
class AppTheme;
class QQmlEngine;

// The state objects every screen shares, and the services they were built
// on. The settings come in loaded; the shared state objects are created on
// first use and live as long as this object. Controllers take what they use
// from here in their constructors.
class AppState : public QObject {
    Q_OBJECT
public:
    // `services` must be complete and outlive this object.
    AppState(SettingsProvider& settings, const AppServices& services, QObject* parent = nullptr);
    ~AppState() override;

    SettingsProvider& settings() const { return m_settings; }
    const AppServices& services() const { return m_services; }
    AuthProvider& auth();
    AircraftProvider& aircraft();
    ChartsProvider& charts();
    ChecklistProvider& checklist();

    Navigator& navigator() const { return *m_navigator; }
    Palette& palette() const { return *m_palette; }
    AppTheme& theme() const { return *m_theme; }

    // The QML singletons of an engine read this state.
    void attachTo(QQmlEngine& engine);
    static AppState& ofEngine(QQmlEngine* engine);

private:
    SettingsProvider& m_settings;
    const AppServices& m_services;
    AuthProvider* m_auth = nullptr;
    AircraftProvider* m_aircraft = nullptr;
    ChartsProvider* m_charts = nullptr;
    ChecklistProvider* m_checklist = nullptr;
    std::unique_ptr<ToolCatalogue> m_tools;
    Navigator* m_navigator;
    Palette* m_palette;
    AppTheme* m_theme;
};

// Hands a C++-owned object to QML as a singleton: the engine must not delete it.
template <typename T> T* cppOwned(T& object) {
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}
