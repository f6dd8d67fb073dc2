// The yardstick of the start-up benchmark: the least a Qt Quick app of this
// kind does before its first frame. One window of the app's size with one
// text, the same bundled fonts and default font as the app, and nothing else:
// no app library, no QML module, no services. Run by the start-up benchmark
// with "--child"; prints the figures of first_frame_report.h.

#include "first_frame_report.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {

constexpr int idleSeconds = 5;

// As the app loads them.
void loadFonts() {
    for (const char* file : {"RobotoMono_400Regular.ttf", "RobotoMono_500Medium.ttf",
                             "RobotoMono_700Bold.ttf", "MaterialIcons-Regular.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/avilune/resources/fonts/") +
                                          QString::fromLatin1(file));
    QFont font(QStringLiteral("RobotoMono"));
    font.setPointSize(14);
    QGuiApplication::setFont(font);
}

const char* const windowQml = R"(
import QtQuick
Window {
    width: 1280
    height: 800
    color: "#000000"
    Text {
        anchors.centerIn: parent
        text: "AVILUNE"
        color: "#FFFFFF"
        font.family: "RobotoMono"
        font.pointSize: 24
    }
}
)";

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    loadFonts();
    QQmlApplicationEngine engine;
    engine.loadData(windowQml);
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    firstframe::reportFirstFrame(window, idleSeconds);
    window->show();
    return application.exec();
}
