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

// Each tools/*_scenes.cpp registers its own scenes with one of these at
// namespace scope; the tool renders every registered group. Static
// registration is safe here: the scene files are compiled into the tool
// itself, not into a library the linker could leave them out of.
class SceneRegistration {
public:
    // Groups render in the order of their names; a group's scenes in its own order.
    SceneRegistration(QString group, std::function<QList<Scene>()> scenes);
};

// The scenes of every registered group.
QList<Scene> registeredScenes();
