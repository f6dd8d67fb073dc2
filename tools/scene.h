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
// The main menu with a signed-in pilot of the longest name there can be.
QList<Scene> menuScenes();
