#pragma once

#include <QJSEngine>
#include <QObject>
#include <memory>

class SettingsProvider;
class AuthProvider;
class AuthService;
class VatsimService;
class AircraftProvider;
class ChartsProvider;
class ChecklistProvider;
class Navigator;
class ToolCatalogue;
class Palette;
class AppTheme;
class QQmlEngine;

// The state objects every screen shares. The settings come in loaded; the
// others are created on first use and live as long as this object.
class AppState : public QObject {
    Q_OBJECT
public:
    AppState(SettingsProvider& settings, QObject* parent = nullptr);
    // With an account service of its own instead of the process-wide one (tests).
    AppState(SettingsProvider& settings, AuthService& authService, QObject* parent = nullptr);
    ~AppState() override;

    SettingsProvider& settings() const { return m_settings; }
    AuthProvider& auth();
    AuthService& authService() const { return m_authService; }
    AircraftProvider& aircraft();
    ChartsProvider& charts();
    ChecklistProvider& checklist();
    // The weather and network service: the process-wide one unless another
    // was set (tests and screenshots point one at a local server).
    VatsimService& vatsim() const;
    void setVatsimService(VatsimService* service) { m_vatsim = service; }

    Navigator& navigator() const { return *m_navigator; }
    Palette& palette() const { return *m_palette; }
    AppTheme& theme() const { return *m_theme; }

    // The QML singletons of an engine read this state.
    void attachTo(QQmlEngine& engine);
    static AppState& ofEngine(QQmlEngine* engine);

private:
    SettingsProvider& m_settings;
    AuthService& m_authService;
    AuthProvider* m_auth = nullptr;
    AircraftProvider* m_aircraft = nullptr;
    ChartsProvider* m_charts = nullptr;
    ChecklistProvider* m_checklist = nullptr;
    VatsimService* m_vatsim = nullptr;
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
