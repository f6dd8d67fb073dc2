/*
 * Builds the theme object and loads the bundled fonts once per process, registering each font file
 * from the resources and making RobotoMono at 14 points the application font.
 */
#include "theme/theme.h"

#include "theme/palette.h"

#include "core/debug_log.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

AppTheme* AppTheme::darkTheme(QObject* parent) {
    return new AppTheme(parent);
}

QColor AppTheme::pageBackground() const {
    // Always the day background, so the page background stays the same in night mode.
    return paletteColor(PaletteRole::Background, false);
}

void loadBundledFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (const char* file : {"RobotoMono_400Regular.ttf", "RobotoMono_500Medium.ttf",
                             "RobotoMono_700Bold.ttf", "MaterialIcons-Regular.ttf"}) {
        const QString path = QStringLiteral(":/avilune/resources/fonts/") + QString::fromLatin1(file);
        if (QFontDatabase::addApplicationFont(path) < 0)
            DebugLog::write("Could not load font " + path);
    }
    QFont font(QStringLiteral("RobotoMono"));
    font.setPointSize(14);
    QGuiApplication::setFont(font);
}
