#pragma once

#include "core/clock.h"
#include "core/credential_store.h"
#include "core/preferences_store.h"
#include "providers/settings_provider.h"
#include "shell/app.h"
#include "shell/app_state.h"
#include "test_services.h"

#include <QPointF>
#include <QSize>
#include <QString>
#include <memory>

class AuthService;
class QQuickItem;
class ScreenController;

// The visible item with that objectName at or below `root` (the topmost when
// several match), or none.
QQuickItem* findVisible(QQuickItem* root, const QString& objectName);

// One offscreen window of the app with its own services, settings and state,
// for UI tests and screenshots. Items are found by objectName.
class ScreenHarness {
public:
    struct Options {
        bool nightMode = false;
        QSize size{1280, 800};
        // The clocks show this instant (UTC).
        QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(14, 32, 7), Qt::UTC);
        // The account service the screens use; without one the harness's
        // own, with an empty session and no reachable server.
        AuthService* authService = nullptr;
        // The network client every service of the harness uses; without one
        // the test process's own.
        HttpClient* http = nullptr;
    };

    ScreenHarness();
    explicit ScreenHarness(Options options);
    ~ScreenHarness();

    AppState& state() { return *m_state; }
    // The services the screens are built on; a test may replace a slot
    // before it builds the screens that use it.
    AppServices& services() { return m_services.services(); }
    TestServices& ownServices() { return m_services; }
    SettingsProvider& settings() { return *m_settings; }
    MemoryPreferencesStore& preferences() { return m_services.preferences; }
    ManualClock& clock() { return m_services.clock; }
    AuthService& authService() { return *services().auth; }
    QQuickWindow* window() const;

    // Replaces the stack by `root` (normally the main menu), then pushes `screen` if given.
    void show(ScreenController* root, ScreenController* screen = nullptr);
    // Lets transitions, timers and queued events run for `ms`.
    void settle(int ms = 400);

    QQuickItem* item(const QString& objectName) const; // the visible one, on any layer
    QString text(const QString& objectName) const;     // its "text" property
    bool click(const QString& objectName);             // false when not found
    bool longPress(const QString& objectName);         // held past the press-and-hold delay
    void clickAt(QPointF scenePoint);
    // The press and release alone, handled before it returns; nothing the
    // click queued (timers, posted events) has run yet. False when not found.
    bool clickWithoutSettling(const QString& objectName);
    bool typeText(const QString& objectName, const QString& text);
    bool saveScreenshot(const QString& path);

private:
    Options m_options;
    TestServices m_services;
    std::unique_ptr<SettingsProvider> m_settings;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<AviluneApp> m_app;
};
