/*
 * Sets up the QML side of the app. It picks the Basic control style once per process and exposes
 * the shared state objects to QML under fixed names. It then loads the root QML file and keeps the
 * window it creates.
 */
#include "app.h"

#include "app_state.h"
#include "core/palette.h"
#include "core/theme.h"
#include "navigator.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "widgets/quick_switcher.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>

AviluneApp::AviluneApp(AppState& state, QObject* parent) : QObject(parent) {
    loadBundledFonts();
    // The static initializer runs the style call only on the first construction, and the style has
    // to be chosen before any QML is loaded.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(styled);
    qRegisterMetaType<QuickSwitcher*>();

    m_engine = new QQmlApplicationEngine;
    QQmlContext* context = m_engine->rootContext();
    context->setContextProperty("theme", &state.theme());
    context->setContextProperty("colors", &state.palette());
    context->setContextProperty("appSettings", &state.settings());
    context->setContextProperty("account", &state.auth());
    context->setContextProperty("navigator", &state.navigator());
    m_engine->load(QUrl(QStringLiteral("qrc:/avilune/app.qml")));
    if (!m_engine->rootObjects().isEmpty())
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
}

AviluneApp::~AviluneApp() {
    delete m_engine;
}
