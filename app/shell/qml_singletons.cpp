/*
 * Each factory finds the AppState of the calling engine and hands QML its navigator, palette or
 * theme, passed through cppOwned.
 */
#include "shell/qml_singletons.h"

#include "shell/app_state.h"

Navigator* NavigatorSingleton::create(QQmlEngine* engine, QJSEngine*) {
    return cppOwned(AppState::ofEngine(engine).navigator());
}

Palette* PaletteSingleton::create(QQmlEngine* engine, QJSEngine*) {
    return cppOwned(AppState::ofEngine(engine).palette());
}

AppTheme* ThemeSingleton::create(QQmlEngine* engine, QJSEngine*) {
    return cppOwned(AppState::ofEngine(engine).theme());
}
