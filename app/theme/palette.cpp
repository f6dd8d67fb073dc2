#include "theme/palette.h"

#include <QHash>

QColor paletteColor(PaletteRole role, bool night) {
    struct Pair {
        QRgb normal;
        QRgb night;
    };
    static constexpr Pair table[] = {
        {0x000000, 0x0A0000}, // Background
        {0x1A1A1A, 0x1A0A0A}, // Panel
        {0x333333, 0x331111}, // Border
        {0xFFFFFF, 0xFF9999}, // Text
        {0xAAAAAA, 0xCC7777}, // SecondaryText
        {0x666666, 0x994444}, // DimText
        {0x00FFFF, 0xFF6666}, // Cyan
        {0x00FF00, 0xCC6666}, // Green
        {0xFFAA00, 0xCC5533}, // Amber
        {0xFF0000, 0xCC3333}, // Red
        {0xCC00CC, 0xCC44CC}, // Magenta
    };
    const Pair& pair = table[int(role)];
    return QColor::fromRgb(night ? pair.night : pair.normal);
}

PaletteRole paletteRole(const QString& name) {
    static const QHash<QString, PaletteRole> roles = {
        {"background", PaletteRole::Background},
        {"panel", PaletteRole::Panel},
        {"border", PaletteRole::Border},
        {"text", PaletteRole::Text},
        {"secondaryText", PaletteRole::SecondaryText},
        {"dimText", PaletteRole::DimText},
        {"cyan", PaletteRole::Cyan},
        {"accent", PaletteRole::Cyan},
        {"green", PaletteRole::Green},
        {"amber", PaletteRole::Amber},
        {"red", PaletteRole::Red},
        {"magenta", PaletteRole::Magenta},
    };
    return roles.value(name, PaletteRole::Cyan);
}

void Palette::setNight(bool night) {
    if (night == m_night)
        return;
    m_night = night;
    Q_EMIT changed();
}

QColor Palette::tint(const QColor& colour, double alpha) const {
    QColor tinted = colour;
    tinted.setAlphaF(float(alpha));
    return tinted;
}
