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

// The role a controller names for a status colour: "cyan" (also "accent"),
// "green", "amber", "red", "magenta", "text", "secondaryText", "dimText",
// "panel", "border", "background". Unknown names are the accent, cyan.
PaletteRole paletteRole(const QString& name);

// The palette as QML reads it (`Colors`); follows the night-mode flag that the
// shell keeps in step with the settings.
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
    explicit Palette(QObject* parent) : QObject(parent) {}

    bool night() const { return m_night; }
    void setNight(bool night);

    QColor color(PaletteRole role) const { return paletteColor(role, m_night); }
    // The colour of a role named by a controller (see paletteRole).
    Q_INVOKABLE QColor role(const QString& name) const { return color(paletteRole(name)); }
    // `colour` with its alpha replaced, for tinted fills and borders.
    Q_INVOKABLE QColor tint(const QColor& colour, double alpha) const;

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
    void changed();

private:
    bool m_night = false;
};
