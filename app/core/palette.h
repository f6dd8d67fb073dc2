/*
 * Maps each PaletteRole to a colour for day or night through paletteColor, and offers one property
 * per role to QML. Each getter looks its role up with the current night() answer, so the colours
 * change whenever night mode does. Every property is notified through the single changed signal.
 */
#pragma once

#include <QColor>
#include <QObject>

// The role-to-colour map every screen uses; night mode swaps the whole map for
// red-tinted shades.
enum class PaletteRole {
    Background,
    Panel,
    Border,
    Text,
    SecondaryText,
    DimText,
    Cyan,
    Green,
    Amber,
    Red,
    Magenta
};

QColor paletteColor(PaletteRole role, bool night);

class SettingsProvider;

// The palette as QML reads it; follows the night-mode setting.
class Palette : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool night READ night NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor panel READ panel NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(QColor dimText READ dimText NOTIFY changed)
    Q_PROPERTY(QColor cyan READ cyan NOTIFY changed)
    Q_PROPERTY(QColor green READ green NOTIFY changed)
    Q_PROPERTY(QColor amber READ amber NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor magenta READ magenta NOTIFY changed)

public:
    explicit Palette(SettingsProvider& settings, QObject* parent = nullptr);

    bool night() const;
    // Every colour property passes through here, pairing its role with night() at the moment of
    // reading.
    QColor color(PaletteRole role) const { return paletteColor(role, night()); }
    QColor background() const { return color(PaletteRole::Background); }
    QColor panel() const { return color(PaletteRole::Panel); }
    QColor border() const { return color(PaletteRole::Border); }
    QColor text() const { return color(PaletteRole::Text); }
    QColor secondaryText() const { return color(PaletteRole::SecondaryText); }
    QColor dimText() const { return color(PaletteRole::DimText); }
    QColor cyan() const { return color(PaletteRole::Cyan); }
    QColor green() const { return color(PaletteRole::Green); }
    QColor amber() const { return color(PaletteRole::Amber); }
    QColor red() const { return color(PaletteRole::Red); }
    QColor magenta() const { return color(PaletteRole::Magenta); }

Q_SIGNALS:
    // One signal for all twelve properties: each emission makes QML re-read every colour, which
    // suits swapping the whole map at once.
    void changed();

private:
    // Held by reference: the settings provider must outlive the palette.
    SettingsProvider& m_settings;
};
