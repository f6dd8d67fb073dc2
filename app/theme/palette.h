#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// Every colour a view draws with, by what it colours. Each role has a day and
// a night value (palette.cpp holds the one table); night mode swaps the whole
// map for red-tinted shades. Roles of screens that keep their day colours at
// night have a night value equal to the day value.
enum class PaletteRole {
    // The shared palette every screen that follows night mode uses.
    Background,
    Panel, // panels, cards, header bars
    Border,
    Text,
    SecondaryText,
    DimText,
    Cyan,
    Green,
    Amber,
    Red,
    Magenta,
    SignalMagenta, // LIFR weather and centre or flight-service stations, unchanged at night

    // The icon of the quick switcher's button.
    SwitcherIcon,

    // Shades of the checklist screens.
    CardBackground,     // an offline checklist card
    Subtitle,           // secondary text of the checklist home and server screens
    LeaderDot,          // the dots between an offline card's name and version
    Disclaimer,         // "FOR SIMULATION USE ONLY" under the offline checklists
    VersionLabel,       // the server's version of a checklist file
    UpdateAvailable,    // a saved checklist behind the server's version
    ConnectionError,    // the icon of a failed index load
    TitleBand,          // behind the name of the checklist being worked
    UncheckedChallenge, // challenge text of an item not yet checked
    UncheckedResponse,  // response text of an item not yet checked
    UncheckedDot,       // leader dots of an item not yet checked
    ItemNoteText,       // the pilot's note under an item
    ItemNoteBar,        // the bar beside the pilot's note
    NoteLine,           // a note line of a checklist ("// ...")
    NoteDialogHint,     // explanatory text and hint of the item note dialog
    DialogPanel,        // the panel of the leave-unfinished warning
    FocusRing,          // the frame around what the keyboard acts on

    // Shades of the notes screens.
    NotePreview, // the start of a note's text on its card
    NoteDimText, // dates, hints, inactive chips and labels

    // States of a checklist, the same by day and night.
    Complete,
    InProgress,
    Untouched,
    Challenged,
    IncompleteOutline, // the status box of a checklist not yet complete

    // The day palette, kept at night by the screens that do not follow night
    // mode (splash, sign-in, registration, verification, the settings
    // sections), by dialogs that keep their colours and by message bars.
    FixedBackground,
    FixedPanel,
    FixedBorder,
    FixedText,
    FixedSecondaryText,
    FixedDimText,
    FixedCyan,
    FixedGreen,
    FixedAmber,
    FixedRed,
    FieldBackground, // a text field's box on a fixed-colour screen
    OnAccent,        // text on a fill of an accent colour, and selected text
    Backdrop,        // the shade behind a dialog or a sheet
};

QColor paletteColor(PaletteRole role, bool night);
// The name QML knows the role by: its property on `Colors` and its key in
// `Colors.named` (lower camel case, e.g. "cardBackground").
QString paletteRoleName(PaletteRole role);
// The role of a name, if there is one.
std::optional<PaletteRole> paletteRoleNamed(const QString& name);
// Every role, in table order.
QList<PaletteRole> paletteRoles();

// The palette as QML reads it (`Colors`); follows the night-mode flag that the
// shell keeps in step with the settings. Each role is a property, so bindings
// repaint when night mode changes. A colour a controller picks at run time is
// given by the controller as a role name and read through `named`, which
// notifies as well: `Colors.named[controller.statusRole]`.
class Palette : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool night READ night NOTIFY changed)
    // Role name to colour, for roles a controller names.
    Q_PROPERTY(QVariantMap named READ named NOTIFY changed)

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
    Q_PROPERTY(QColor signalMagenta READ signalMagenta NOTIFY changed)

    Q_PROPERTY(QColor switcherIcon READ switcherIcon NOTIFY changed)

    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY changed)
    Q_PROPERTY(QColor subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QColor leaderDot READ leaderDot NOTIFY changed)
    Q_PROPERTY(QColor disclaimer READ disclaimer NOTIFY changed)
    Q_PROPERTY(QColor versionLabel READ versionLabel NOTIFY changed)
    Q_PROPERTY(QColor updateAvailable READ updateAvailable NOTIFY changed)
    Q_PROPERTY(QColor connectionError READ connectionError NOTIFY changed)
    Q_PROPERTY(QColor titleBand READ titleBand NOTIFY changed)
    Q_PROPERTY(QColor uncheckedChallenge READ uncheckedChallenge NOTIFY changed)
    Q_PROPERTY(QColor uncheckedResponse READ uncheckedResponse NOTIFY changed)
    Q_PROPERTY(QColor uncheckedDot READ uncheckedDot NOTIFY changed)
    Q_PROPERTY(QColor itemNoteText READ itemNoteText NOTIFY changed)
    Q_PROPERTY(QColor itemNoteBar READ itemNoteBar NOTIFY changed)
    Q_PROPERTY(QColor noteLine READ noteLine NOTIFY changed)
    Q_PROPERTY(QColor noteDialogHint READ noteDialogHint NOTIFY changed)
    Q_PROPERTY(QColor dialogPanel READ dialogPanel NOTIFY changed)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY changed)

    Q_PROPERTY(QColor notePreview READ notePreview NOTIFY changed)
    Q_PROPERTY(QColor noteDimText READ noteDimText NOTIFY changed)

    Q_PROPERTY(QColor complete READ complete NOTIFY changed)
    Q_PROPERTY(QColor inProgress READ inProgress NOTIFY changed)
    Q_PROPERTY(QColor untouched READ untouched NOTIFY changed)
    Q_PROPERTY(QColor challenged READ challenged NOTIFY changed)
    Q_PROPERTY(QColor incompleteOutline READ incompleteOutline NOTIFY changed)

    Q_PROPERTY(QColor fixedBackground READ fixedBackground NOTIFY changed)
    Q_PROPERTY(QColor fixedPanel READ fixedPanel NOTIFY changed)
    Q_PROPERTY(QColor fixedBorder READ fixedBorder NOTIFY changed)
    Q_PROPERTY(QColor fixedText READ fixedText NOTIFY changed)
    Q_PROPERTY(QColor fixedSecondaryText READ fixedSecondaryText NOTIFY changed)
    Q_PROPERTY(QColor fixedDimText READ fixedDimText NOTIFY changed)
    Q_PROPERTY(QColor fixedCyan READ fixedCyan NOTIFY changed)
    Q_PROPERTY(QColor fixedGreen READ fixedGreen NOTIFY changed)
    Q_PROPERTY(QColor fixedAmber READ fixedAmber NOTIFY changed)
    Q_PROPERTY(QColor fixedRed READ fixedRed NOTIFY changed)
    Q_PROPERTY(QColor fieldBackground READ fieldBackground NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
    Q_PROPERTY(QColor backdrop READ backdrop NOTIFY changed)

public:
    explicit Palette(QObject* parent) : QObject(parent) {}

    bool night() const { return m_night; }
    void setNight(bool night);

    QColor color(PaletteRole role) const { return paletteColor(role, m_night); }
    QVariantMap named() const;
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
    QColor signalMagenta() const { return color(PaletteRole::SignalMagenta); }

    QColor switcherIcon() const { return color(PaletteRole::SwitcherIcon); }

    QColor cardBackground() const { return color(PaletteRole::CardBackground); }
    QColor subtitle() const { return color(PaletteRole::Subtitle); }
    QColor leaderDot() const { return color(PaletteRole::LeaderDot); }
    QColor disclaimer() const { return color(PaletteRole::Disclaimer); }
    QColor versionLabel() const { return color(PaletteRole::VersionLabel); }
    QColor updateAvailable() const { return color(PaletteRole::UpdateAvailable); }
    QColor connectionError() const { return color(PaletteRole::ConnectionError); }
    QColor titleBand() const { return color(PaletteRole::TitleBand); }
    QColor uncheckedChallenge() const { return color(PaletteRole::UncheckedChallenge); }
    QColor uncheckedResponse() const { return color(PaletteRole::UncheckedResponse); }
    QColor uncheckedDot() const { return color(PaletteRole::UncheckedDot); }
    QColor itemNoteText() const { return color(PaletteRole::ItemNoteText); }
    QColor itemNoteBar() const { return color(PaletteRole::ItemNoteBar); }
    QColor noteLine() const { return color(PaletteRole::NoteLine); }
    QColor noteDialogHint() const { return color(PaletteRole::NoteDialogHint); }
    QColor dialogPanel() const { return color(PaletteRole::DialogPanel); }
    QColor focusRing() const { return color(PaletteRole::FocusRing); }

    QColor notePreview() const { return color(PaletteRole::NotePreview); }
    QColor noteDimText() const { return color(PaletteRole::NoteDimText); }

    QColor complete() const { return color(PaletteRole::Complete); }
    QColor inProgress() const { return color(PaletteRole::InProgress); }
    QColor untouched() const { return color(PaletteRole::Untouched); }
    QColor challenged() const { return color(PaletteRole::Challenged); }
    QColor incompleteOutline() const { return color(PaletteRole::IncompleteOutline); }

    QColor fixedBackground() const { return color(PaletteRole::FixedBackground); }
    QColor fixedPanel() const { return color(PaletteRole::FixedPanel); }
    QColor fixedBorder() const { return color(PaletteRole::FixedBorder); }
    QColor fixedText() const { return color(PaletteRole::FixedText); }
    QColor fixedSecondaryText() const { return color(PaletteRole::FixedSecondaryText); }
    QColor fixedDimText() const { return color(PaletteRole::FixedDimText); }
    QColor fixedCyan() const { return color(PaletteRole::FixedCyan); }
    QColor fixedGreen() const { return color(PaletteRole::FixedGreen); }
    QColor fixedAmber() const { return color(PaletteRole::FixedAmber); }
    QColor fixedRed() const { return color(PaletteRole::FixedRed); }
    QColor fieldBackground() const { return color(PaletteRole::FieldBackground); }
    QColor onAccent() const { return color(PaletteRole::OnAccent); }
    QColor backdrop() const { return color(PaletteRole::Backdrop); }

Q_SIGNALS:
    void changed();

private:
    bool m_night = false;
};
