/*
 * Holds the fixed values of the dark theme for QML. Colours and sizes are plain public members
 * published with MEMBER, and the two font names come from getters. Every property is CONSTANT, so
 * bindings read each value once and are never told of a change; a member changed at run time would
 * not reach what is already drawn. Objects can be made only through darkTheme, because the
 * constructor is private.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The one application theme: dark, monospace, square cards. Night mode does not
// change it; screens take their colours from Palette.
class AppTheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor scaffold MEMBER scaffold CONSTANT)
    Q_PROPERTY(QColor cardColor MEMBER cardColor CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER cardBorder CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(QColor bodyText MEMBER bodyText CONSTANT)
    Q_PROPERTY(QColor secondaryText MEMBER secondaryText CONSTANT)
    Q_PROPERTY(QColor smallText MEMBER smallText CONSTANT)
    Q_PROPERTY(int headingLarge MEMBER headingLarge CONSTANT)
    Q_PROPERTY(int headingMedium MEMBER headingMedium CONSTANT)
    Q_PROPERTY(int headingSmall MEMBER headingSmall CONSTANT)
    Q_PROPERTY(int headingTiny MEMBER headingTiny CONSTANT)
    Q_PROPERTY(int bodySize MEMBER bodySize CONSTANT)
    Q_PROPERTY(int secondarySize MEMBER secondarySize CONSTANT)
    Q_PROPERTY(int smallSize MEMBER smallSize CONSTANT)
    Q_PROPERTY(int labelSize MEMBER labelSize CONSTANT)
    Q_PROPERTY(int themeAnimationMs MEMBER themeAnimationMs CONSTANT)

public:
    // A fresh theme object on each call.
    static AppTheme* darkTheme(QObject* parent = nullptr);

    // Family names handed to QML as text; they must match the family names of the bundled fonts
    // for those fonts to be picked.
    QString fontFamily() const { return QStringLiteral("RobotoMono"); }
    QString iconFontFamily() const { return QStringLiteral("Material Icons"); }

    QColor primary{0xFF, 0xFF, 0xFF};
    QColor onPrimary{0x00, 0x00, 0x00};
    QColor secondary{0x00, 0xFF, 0xFF};
    QColor error{0xFF, 0x00, 0x00};
    QColor surface{0x1A, 0x1A, 0x1A};
    QColor background{0x12, 0x12, 0x12};
    QColor scaffold{0x00, 0x00, 0x00};
    // cardColor repeats surface and divider repeats cardBorder, kept as separate members so that
    // either role can change alone.
    QColor cardColor{0x1A, 0x1A, 0x1A};
    QColor cardBorder{0x33, 0x33, 0x33};
    QColor divider{0x33, 0x33, 0x33};
    QColor bodyText{0xFF, 0xFF, 0xFF};
    QColor secondaryText{0xAA, 0xAA, 0xAA};
    QColor smallText{0x66, 0x66, 0x66};
    // Point sizes, largest heading first; headingTiny and bodySize are both 14.
    int headingLarge = 24;
    int headingMedium = 20;
    int headingSmall = 16;
    int headingTiny = 14;
    int bodySize = 14;
    int secondarySize = 13;
    int smallSize = 11;
    int labelSize = 12;
    // Length of the theme's transitions, in milliseconds.
    int themeAnimationMs = 200;

private:
    explicit AppTheme(QObject* parent) : QObject(parent) {}
};

// Registers the bundled fonts (RobotoMono, Material Icons) with the font database
// and makes RobotoMono the application font.
void loadBundledFonts();
