/*
 * Runs the editor for one note. Title and text edits, and the drawing board's edits, all pass
 * through markChanged, which counts every edit and raises the changed flag once. store writes a
 * copy of the note built from the current title, text and (for drawings) the board's strokes. It
 * clears the flag only if no edit arrived while the write ran. Saving, leaving with SAVE and a
 * tool switch all lead into store, and each coroutine checks its shown guard after every await
 * before touching the board or navigating.
 */
#include "screens/notes/note_editor_screen.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "data/services/notes_service.h"
#include "navigation/confirm_dialog.h"
#include "navigation/navigator.h"
#include "screens/notes/drawing_board.h"
#include "screens/notes/notes_screen.h"
#include "shell/app_state.h"

#include <QPointer>
#include <memory>

namespace {

// The pen colours, in the order they are offered.
const QList<SwatchRow>& penColours() {
    static const QList<SwatchRow> colours = {
        {QStringLiteral("#FFFFFF"), QStringLiteral("WHT")},
        {QStringLiteral("#00FF00"), QStringLiteral("GRN")},
        {QStringLiteral("#00FFFF"), QStringLiteral("CYN")},
        {QStringLiteral("#FFAA00"), QStringLiteral("AMB")},
        {QStringLiteral("#FF0000"), QStringLiteral("RED")},
        {QStringLiteral("#4488FF"), QStringLiteral("BLU")},
        {QStringLiteral("#FF00FF"), QStringLiteral("MAG")},
    };
    return colours;
}

// Where the quick switcher brings the pilot back to: the list, and an editor
// on the note as just saved.
void keepNotesStack(AppState& state, NotesService& service, const PilotNote& note) {
    // Shared by both factories: the first records the NotesScreen it builds, so the second can ask
    // that list for an editor whose saves reload it; if the list is gone or was never built, a
    // plain editor without that link is made.
    auto list = std::make_shared<QPointer<NotesScreen>>();
    QList<Navigator::ScreenFactory> stack{
        [&state, &service, list]() -> ScreenController* {
            auto* screen = new NotesScreen(state, service);
            *list = screen;
            return screen;
        },
        [&state, &service, list, note]() -> ScreenController* {
            if (*list)
                return (*list)->editorFor(note);
            return new NoteEditorScreen(state, service, note);
        },
    };
    // The stack is registered under the "notes" key, list first and editor on top.
    state.navigator().setRestoreScreens(QStringLiteral("notes"), stack);
}

} // namespace

NoteEditorScreen::NoteEditorScreen(AppState& state, NotesService& service, PilotNote note, QObject* parent)
    : ToolScreen(state, state.navigator(), QStringLiteral("notes"), parent), m_service(service),
      m_note(std::move(note)), m_title(m_note.title), m_content(m_note.content),
      m_board(new DrawingBoard(m_note.drawingStrokes.value_or(QList<DrawingStroke>()), this)) {
    connect(m_board, &DrawingBoard::edited, this, &NoteEditorScreen::markChanged);
    connect(m_board, &DrawingBoard::penChanged, this, &NoteEditorScreen::refreshSwatches);
    // When the board refuses input under its pen-only rule, the stylus hint is shown.
    connect(m_board, &DrawingBoard::penOnlyRefused, this,
            [this] { m_messages.showNotice(stylusHint, 6000); });
    // Sets the first selection before the view reads the swatches.
    refreshSwatches();
    switcher()->setOnBeforeSwitch([this]() -> QCoro::Task<> {
        // Whether or not anything changed: coming back opens this note.
        co_await store();
        // Runs after store, so the captured note is the copy just written and a return shows the
        // saved text.
        keepNotesStack(this->state(), m_service, m_note);
    });
}

void NoteEditorScreen::setTitle(const QString& title) {
    // Writing back the same text counts no edit and emits nothing, so a binding that echoes the
    // value does not mark the note changed.
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT textChanged();
    markChanged();
}

void NoteEditorScreen::setContent(const QString& content) {
    if (content == m_content)
        return;
    m_content = content;
    Q_EMIT textChanged();
    markChanged();
}

void NoteEditorScreen::markChanged() {
    // Counted even when the flag is already up; store compares this count across its write.
    ++m_edits;
    if (m_hasChanges)
        return;
    m_hasChanges = true;
    // Emitted only when the flag goes from false to true.
    Q_EMIT changed();
}

void NoteEditorScreen::refreshSwatches() {
    // A fresh copy of the static palette each time, so no old selection carries over.
    QList<SwatchRow> rows = penColours();
    for (SwatchRow& row : rows)
        row.selected = !m_board->isEraser() && row.hex == m_board->selectedColor();
    m_swatches.setRows(rows);
}

void NoteEditorScreen::toggleInputMode() {
    m_board->setStylusOnly(!m_board->stylusOnly());
}

void NoteEditorScreen::toggleEraser() {
    m_board->setEraser(!m_board->isEraser());
}

void NoteEditorScreen::selectColor(const QString& hex) {
    m_board->selectColor(hex);
}

void NoteEditorScreen::undo() {
    m_board->undo();
}

void NoteEditorScreen::askClear() {
    // With no strokes there is nothing to ask about.
    if (m_board->hasStrokes())
        detach(clearAfterConfirmation(), QStringLiteral("Clearing a drawing"));
}

QCoro::Task<> NoteEditorScreen::clearAfterConfirmation() {
    const ShownGuard guard = this->guard();
    ConfirmRequest request;
    request.title = QStringLiteral("CLEAR DRAWING");
    request.titleRole = QStringLiteral("fixedRed");
    request.message = QStringLiteral("Remove every stroke of this drawing?");
    request.messageRole = QStringLiteral("fixedText");
    request.no = {QStringLiteral("CANCEL"), QStringLiteral("fixedSecondaryText")};
    request.yes = {QStringLiteral("CLEAR"), QStringLiteral("fixedRed"), true};
    const bool confirmed = co_await confirm(request);
    // The board is cleared only when the pilot confirmed and the editor is still on screen.
    if (confirmed && guard.shown())
        m_board->clear();
}

QCoro::Task<> NoteEditorScreen::store() {
    const ShownGuard guard = this->guard();
    // A blank or whitespace-only title is stored as "Untitled Note"; m_title itself keeps what was
    // typed.
    QString title = m_title.trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Untitled Note");
    std::optional<QList<DrawingStroke>> strokes;
    // A text note leaves strokes empty, so no drawing is written with it.
    if (isDrawing())
        strokes = m_board->strokes();
    const PilotNote updated = m_note.copyWith(title, m_content, state().services().clock->nowUtc(), strokes);
    // Taken before the await; any edit during the write raises m_edits above it.
    const quint64 editsBefore = m_edits;
    NotesService& service = m_service;
    co_await service.saveNote(updated);
    // If the screen was destroyed during the write, none of its members are touched.
    if (!guard.alive())
        co_return;
    m_note = updated;
    // What was edited while it was written is still to be saved.
    if (m_edits == editsBefore && m_hasChanges) {
        m_hasChanges = false;
        Q_EMIT changed();
    }
    // Emitted after every completed write, even when changes remain; an editor made by the list
    // uses it to reload the list.
    Q_EMIT saved();
}

QCoro::Task<> NoteEditorScreen::saveAndClose() {
    // m_saving also makes back() ignore presses while a save runs, so a second save or leave
    // question cannot start.
    if (m_saving)
        co_return;
    m_saving = true;
    const ShownGuard guard = this->guard();
    co_await store();
    if (!guard.alive())
        co_return;
    // Reset only when the screen still exists; a hidden screen stays where it is.
    m_saving = false;
    if (guard.shown())
        ScreenController::back();
}

void NoteEditorScreen::save() {
    detach(saveAndClose(), QStringLiteral("Saving a note"));
}

void NoteEditorScreen::back() {
    if (m_saving)
        return;
    if (!m_hasChanges)
        ScreenController::back();
    else
        detach(leaveAfterQuestion(), QStringLiteral("Leaving a note"));
}

QCoro::Task<> NoteEditorScreen::leaveAfterQuestion() {
    const ShownGuard guard = this->guard();
    ConfirmRequest request;
    request.title = QStringLiteral("SAVE CHANGES?");
    request.titleRole = QStringLiteral("fixedAmber");
    request.message = QStringLiteral("You have unsaved changes.");
    request.messageRole = QStringLiteral("fixedText");
    request.no = {QStringLiteral("DISCARD"), QStringLiteral("fixedRed")};
    request.yes = {QStringLiteral("SAVE"), QStringLiteral("fixedGreen"), true};
    const ConfirmAnswer answer = co_await choose(request);
    if (!guard.shown())
        co_return;
    // Any answer other than SAVE or DISCARD leaves the editor open with its changes.
    if (answer == ConfirmAnswer::yes)
        co_await saveAndClose();
    else if (answer == ConfirmAnswer::no)
        ScreenController::back();
}
