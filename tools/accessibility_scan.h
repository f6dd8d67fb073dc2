#pragma once

#include "scene.h"

#include <QList>
#include <QString>

// Checks that a screen reader can name every control of every scene whose
// name begins with `only` (all when empty), at the tablet size or the scene's
// own: each control found is printed with its scene. Returns the number of
// scenes with an unnamed control.
int checkAccessibleNames(const QList<Scene>& scenes, const QString& only);
