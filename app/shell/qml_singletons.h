#pragma once

#include "navigation/navigator.h"
#include "theme/palette.h"
#include "theme/theme.h"

#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// The QML singletons that belong to the application state: each hands QML
// the object of the engine's state (AppState::attachTo). The factories sit
// on these wrappers so that the navigation and theme classes need not know
// the state.

struct NavigatorSingleton {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static Navigator* create(QQmlEngine* engine, QJSEngine*);
};

struct PaletteSingleton {
    Q_GADGET
    QML_FOREIGN(Palette)
    QML_NAMED_ELEMENT(Colors)
    QML_SINGLETON

public:
    static Palette* create(QQmlEngine* engine, QJSEngine*);
};

struct ThemeSingleton {
    Q_GADGET
    QML_FOREIGN(AppTheme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

public:
    static AppTheme* create(QQmlEngine* engine, QJSEngine*);
};
