/*
 * Holds one table row per palette role, each with a name and separate day and night colours. The
 * free functions look rows up by role, by name, or in table order. Palette keeps only a night flag
 * and hands QML a name-to-colour map for the current mode. Compile-time checks tie the table to
 * PaletteRole, so indexing the table by a role is valid for every role from the first up to
 * Backdrop. Adding a role means adding its row at the matching position.
 */
#include "theme/palette.h"

#include <QHash>
#include <array>

namespace {

// An RGB value and how opaque it is drawn.
struct Shade {
    QRgb rgb;
    // A row that gives no alpha draws its colour fully opaque.
    float alpha = 1.0f;
};

// One table row: the role, the name used by QML and by paletteRoleNamed, and the shade for each
// mode.
struct RoleColours {
    PaletteRole role;
    const char* name;
    Shade day;
    Shade night;
};

// The palette: every role with its day and its night colour.
constexpr RoleColours table[] = {
    {PaletteRole::Background, "background", {0x000000}, {0x0A0000}},
    {PaletteRole::Panel, "panel", {0x1A1A1A}, {0x1A0A0A}},
    {PaletteRole::Border, "border", {0x333333}, {0x331111}},
    {PaletteRole::Text, "text", {0xFFFFFF}, {0xFF9999}},
    {PaletteRole::SecondaryText, "secondaryText", {0xAAAAAA}, {0xCC7777}},
    {PaletteRole::DimText, "dimText", {0x666666}, {0x994444}},
    {PaletteRole::Cyan, "cyan", {0x00FFFF}, {0xFF6666}},
    {PaletteRole::Green, "green", {0x00FF00}, {0xCC6666}},
    {PaletteRole::Amber, "amber", {0xFFAA00}, {0xCC5533}},
    {PaletteRole::Red, "red", {0xFF0000}, {0xCC3333}},
    {PaletteRole::Magenta, "magenta", {0xCC00CC}, {0xCC44CC}},
    {PaletteRole::SignalMagenta, "signalMagenta", {0xFF00FF}, {0xFF00FF}},

    {PaletteRole::SwitcherIcon, "switcherIcon", {0xAAAAAA}, {0x994444}},

    {PaletteRole::CardBackground, "cardBackground", {0x0A0A0A}, {0x150808}},
    {PaletteRole::Subtitle, "subtitle", {0xAAAAAA}, {0x994444}},
    {PaletteRole::LeaderDot, "leaderDot", {0x666666, 0.5f}, {0x663333, 0.5f}},
    {PaletteRole::Disclaimer, "disclaimer", {0xFFAA00}, {0xAA6600}},
    {PaletteRole::VersionLabel, "versionLabel", {0x666666}, {0x663333}},
    {PaletteRole::UpdateAvailable, "updateAvailable", {0xFFAA00}, {0xAA6600}},
    {PaletteRole::ConnectionError, "connectionError", {0xFFAA00}, {0xAA6600}},
    {PaletteRole::TitleBand, "titleBand", {0x3A3A3A}, {0x2A1A1A}},
    {PaletteRole::UncheckedChallenge, "uncheckedChallenge", {0xFFFFFF}, {0xFFAAAA}},
    {PaletteRole::UncheckedResponse, "uncheckedResponse", {0xCCCCCC}, {0xFFCCCC}},
    {PaletteRole::UncheckedDot, "uncheckedDot", {0xFFFFFF, 0.15f}, {0xFF0000, 0.2f}},
    {PaletteRole::ItemNoteText, "itemNoteText", {0xFFAA00}, {0xCC9966}},
    {PaletteRole::ItemNoteBar, "itemNoteBar", {0xFFAA00}, {0x996600}},
    {PaletteRole::NoteLine, "noteLine", {0x666666}, {0x663333}},
    {PaletteRole::NoteDialogHint, "noteDialogHint", {0x666666}, {0x663333}},
    {PaletteRole::DialogPanel, "dialogPanel", {0x2A2A2A}, {0x2A2A2A}},
    {PaletteRole::FocusRing, "focusRing", {0xFFFFFF}, {0xFF9999}},

    {PaletteRole::NotePreview, "notePreview", {0xAAAAAA}, {0x994444}},
    {PaletteRole::NoteDimText, "noteDimText", {0x666666}, {0x663333}},

    {PaletteRole::Complete, "complete", {0x00FF00}, {0x00FF00}},
    {PaletteRole::InProgress, "inProgress", {0xFFAA00}, {0xFFAA00}},
    {PaletteRole::Untouched, "untouched", {0x00FFFF}, {0x00FFFF}},
    {PaletteRole::Challenged, "challenged", {0x00FFFF}, {0x00FFFF}},
    {PaletteRole::IncompleteOutline, "incompleteOutline", {0x555555}, {0x555555}},

    {PaletteRole::FixedBackground, "fixedBackground", {0x000000}, {0x000000}},
    {PaletteRole::FixedPanel, "fixedPanel", {0x1A1A1A}, {0x1A1A1A}},
    {PaletteRole::FixedBorder, "fixedBorder", {0x333333}, {0x333333}},
    {PaletteRole::FixedText, "fixedText", {0xFFFFFF}, {0xFFFFFF}},
    {PaletteRole::FixedSecondaryText, "fixedSecondaryText", {0xAAAAAA}, {0xAAAAAA}},
    {PaletteRole::FixedDimText, "fixedDimText", {0x666666}, {0x666666}},
    {PaletteRole::FixedCyan, "fixedCyan", {0x00FFFF}, {0x00FFFF}},
    {PaletteRole::FixedGreen, "fixedGreen", {0x00FF00}, {0x00FF00}},
    {PaletteRole::FixedAmber, "fixedAmber", {0xFFAA00}, {0xFFAA00}},
    {PaletteRole::FixedRed, "fixedRed", {0xFF0000}, {0xFF0000}},
    {PaletteRole::FieldBackground, "fieldBackground", {0x0A0A0A}, {0x0A0A0A}},
    {PaletteRole::OnAccent, "onAccent", {0x000000}, {0x000000}},
    {PaletteRole::Backdrop, "backdrop", {0x000000}, {0x000000}},
};

// The number of rows; the second static_assert below requires it to equal Backdrop's index plus
// one.
constexpr std::size_t roleCount = std::size(table);

// Rows sit at the index of their role, so a role finds its row directly.
constexpr bool rowsInRoleOrder() {
    // Runs at compile time through the static_assert below; it fails on the first row out of
    // place.
    for (std::size_t i = 0; i < roleCount; ++i)
        if (std::size_t(table[i].role) != i)
            return false;
    return true;
}
// Together with the next assertion, proves that row i holds the role with value i for every role
// up to Backdrop. A row that is reordered, missing or extra stops the build.
static_assert(rowsInRoleOrder(), "the palette table lists the roles in the order of PaletteRole");
static_assert(std::size_t(PaletteRole::Backdrop) + 1 == roleCount,
              "every role has a row in the palette table");

QColor colourOf(Shade shade) {
    QColor colour = QColor::fromRgb(shade.rgb);
    // The alpha is set only below 1, so an opaque shade keeps the alpha from fromRgb.
    if (shade.alpha < 1.0f)
        colour.setAlphaF(shade.alpha);
    return colour;
}

// Builds the name-to-colour map for one mode, with one entry per row, taking each row's day or
// night shade.
QVariantMap namedColours(bool night) {
    QVariantMap colours;
    for (const RoleColours& row : table)
        colours.insert(QString::fromLatin1(row.name), colourOf(night ? row.night : row.day));
    return colours;
}

} // namespace

QColor paletteColor(PaletteRole role, bool night) {
    // Indexes the table directly by the role's value, which the static_asserts make valid for
    // every role up to Backdrop.
    const RoleColours& row = table[std::size_t(role)];
    return colourOf(night ? row.night : row.day);
}

QString paletteRoleName(PaletteRole role) {
    // Returns the row's name, the same key that paletteRoleNamed and the named() map use.
    return QString::fromLatin1(table[std::size_t(role)].name);
}

std::optional<PaletteRole> paletteRoleNamed(const QString& name) {
    // Built once, on the first call, from every row's name; C++ makes the initialisation of a
    // static local happen exactly once.
    static const QHash<QString, PaletteRole> roles = [] {
        QHash<QString, PaletteRole> byName;
        for (const RoleColours& row : table)
            byName.insert(QString::fromLatin1(row.name), row.role);
        return byName;
    }();
    const auto found = roles.constFind(name);
    // An unknown name, or one that differs only in case, gives no role.
    if (found == roles.constEnd())
        return std::nullopt;
    return *found;
}

// Returns every role in table order, which the static_asserts make the enum's order.
QList<PaletteRole> paletteRoles() {
    QList<PaletteRole> roles;
    for (const RoleColours& row : table)
        roles.append(row.role);
    return roles;
}

void Palette::setNight(bool night) {
    // Setting the current mode again emits nothing; changed fires only when the mode flips.
    if (night == m_night)
        return;
    m_night = night;
    Q_EMIT changed();
}

// Both maps are built once, on the first call from any Palette, and the map for this palette's
// mode is returned.
QVariantMap Palette::named() const {
    static const QVariantMap day = namedColours(false);
    static const QVariantMap night = namedColours(true);
    return m_night ? night : day;
}

// Replaces the colour's alpha with the given alpha, whatever it was before, whatever this
// palette's mode.
QColor Palette::tint(const QColor& colour, double alpha) const {
    QColor tinted = colour;
    tinted.setAlphaF(float(alpha));
    return tinted;
}
