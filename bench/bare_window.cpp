// The yardstick of the start-up benchmark: the least a Qt Quick app of this
// kind does before its first frame. One window of the app's size with one
// text, the same bundled fonts and default font as the app, and nothing else:
// no app library, no QML module, no services. With "--controls" the text sits
// on one Qt Quick Controls button in the app's style: the floor for any app
// built on Controls. Run by the start-up benchmark; prints the figures of
// first_frame_report.h.

#include "first_frame_report.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstring>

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

const char* const controlsWindowQml = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 1280
    height: 800
    color: "#000000"
    Button {
        anchors.centerIn: parent
        text: "AVILUNE"
        font.family: "RobotoMono"
        font.pointSize: 24
    }
}
)";

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const bool withControls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    loadFonts();
    if (withControls)
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData(withControls ? controlsWindowQml : windowQml);
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    firstframe::reportFirstFrame(window, idleSeconds);
    window->show();
    return application.exec();
}
