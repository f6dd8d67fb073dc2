#pragma once

#include "screen_harness.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class AuthService;

// One screenshot: how to bring the harness into the state to be rendered.
struct Scene {
    QString name;
    std::function<void(ScreenHarness&)> setUp;
    // The account service the screens talk to; none: the harness's own, offline.
    std::function<AuthService*()> account = nullptr;
    // Rendered at this window size only; none: at a tablet and a phone size.
    std::optional<QSize> size = std::nullopt;
};

// Splash, sign-in, registration, verification and administration.
QList<Scene> accountScenes();
// Takeoff and landing performance.
QList<Scene> performanceScenes();

// The checklist tool over checklist files saved on the device and a local checklist server.
QList<Scene> checklistScenes();
// One aircraft's checklists being worked: overview and detail screens.
QList<Scene> checklistWorkScenes();

// The settings screen in its account states, after connection tests, and asking to sign out.
QList<Scene> settingsScenes();

// The main menu with a signed-in pilot of the longest name there can be.
QList<Scene> menuScenes();
