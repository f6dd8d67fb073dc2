#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The one application theme: dark, monospace, square cards. It holds what is
// not a colour role: the fonts and the type sizes. Every colour a view uses
// comes from the palette (`Colors`), whose day background is the theme's page
// background. Night mode does not change the theme. QML reads it as the
// singleton `Theme` (shell/qml_singletons.h).
class AppTheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)
    Q_PROPERTY(int headingLarge MEMBER headingLarge CONSTANT)
    Q_PROPERTY(int headingMedium MEMBER headingMedium CONSTANT)
    Q_PROPERTY(int headingSmall MEMBER headingSmall CONSTANT)
    Q_PROPERTY(int headingTiny MEMBER headingTiny CONSTANT)
    Q_PROPERTY(int bodySize MEMBER bodySize CONSTANT)
    Q_PROPERTY(int secondarySize MEMBER secondarySize CONSTANT)
    Q_PROPERTY(int smallSize MEMBER smallSize CONSTANT)
    Q_PROPERTY(int labelSize MEMBER labelSize CONSTANT)
    Q_PROPERTY(int themeAnimationMs MEMBER themeAnimationMs CONSTANT)
    // Desktops type on a keyboard, so forms open with their first field
    // focused; on touch devices that would pop up the keyboard unasked.
    Q_PROPERTY(bool focusFirstField READ focusFirstField CONSTANT)

public:
    // A fresh theme object on each call.
    static AppTheme* darkTheme(QObject* parent = nullptr);

    QString fontFamily() const { return QStringLiteral("RobotoMono"); }
    QString iconFontFamily() const { return QStringLiteral("Material Icons"); }
    QColor pageBackground() const;
    static constexpr bool focusFirstField() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
        return false;
#else
        return true;
#endif
    }

    int headingLarge = 24;
    int headingMedium = 20;
    int headingSmall = 16;
    int headingTiny = 14;
    int bodySize = 14;
    int secondarySize = 13;
    int smallSize = 11;
    int labelSize = 12;
    int themeAnimationMs = 200;

private:
    explicit AppTheme(QObject* parent) : QObject(parent) {}
};

// Registers the bundled fonts (RobotoMono, Material Icons) with the font database
// and makes RobotoMono the application font.
void loadBundledFonts();
