#pragma once

#include <QObject>

class AppState;
class QQmlApplicationEngine;
class QQuickWindow;

// The root application: the window titled "Avilune" with the screen stack,
// and the shared state objects made reachable from every QML view.
class AviluneApp : public QObject {
    Q_OBJECT
public:
    explicit AviluneApp(AppState& state, QObject* parent = nullptr);
    ~AviluneApp() override;

    QQuickWindow* window() const { return m_window; }
    QQmlApplicationEngine& engine() const { return *m_engine; }

private:
    QQmlApplicationEngine* m_engine;
    QQuickWindow* m_window = nullptr;
};
