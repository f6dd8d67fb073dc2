#pragma once

#include "scene.h"

#include <QList>
#include <QString>

// Checks that night mode repaints a screen while it is shown: each scene is
// started in one palette, switched to the other, and compared pixel by pixel
// with the scene started in that other palette, in both directions. Scenes
// whose names begin with `only` (all when empty) are rendered at the tablet
// size or their own; a pair that differs is written to `outDir`, and the scene
// is named on the output. Returns the number of scenes that differ.
int checkLiveNightToggle(const QList<Scene>& scenes, const QString& outDir, const QString& only);
