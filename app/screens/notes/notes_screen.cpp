/*
 * Lists the notes and opens editors on them. loadNotes reads every note from the service, keeps
 * them in m_notes for lookups by id, and turns each into a card row; reload requests that arrive
 * during a read are folded into one more pass. Editors made by editorFor reload the list whenever
 * they save, and a delete reloads it once the service has removed the note. open pushes an editor
 * only when this screen is the navigator's top, so a tap on a covered list does nothing.
 */
#include "screens/notes/notes_screen.h"

#include "core/clock.h"
#include "core/characters.h"
#include "core/detached_task.h"
#include "data/services/notes_service.h"
#include "navigation/navigator.h"
#include "screens/notes/note_editor_screen.h"
#include "shell/app_state.h"

#include <QLocale>

namespace {

// More than two lines of the widest card show.
constexpr qsizetype previewCharacters = 240;
constexpr int editorFadeMs = 300;

} // namespace

NotesScreen::NotesScreen(AppState& state, NotesService& service, QObject* parent)
    : ToolScreen(state, state.navigator(), QStringLiteral("notes"), parent), m_service(service) {}

void NotesScreen::onShown() {
    // Every time the list is shown, it is read again.
    detach(loadNotes(), QStringLiteral("Loading the notes"));
}

NoteCardRow NotesScreen::cardOf(const PilotNote& note) {
    NoteCardRow row;
    row.noteId = note.id;
    row.title = note.title;
    // Only pure drawings count here; a mixed note's card previews its text.
    row.isDrawing = note.type == NoteType::drawing;
    if (row.isDrawing)
        row.preview = QStringLiteral("Handwritten note");
    else if (note.content.isEmpty())
        row.preview = QStringLiteral("Empty note");
    else
        row.preview = Characters::leftCodePoints(note.content, previewCharacters);
    // English month names whatever the system's language.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    row.date = english.toString(note.modifiedAt.local, QStringLiteral("dd MMM yyyy HH:mm"));
    return row;
}

QCoro::Task<> NotesScreen::loadNotes() {
    // A reload asked for while one runs is done after it, so the list ends
    // as the store is after the last change.
    if (m_reading) {
        m_loadAgain = true;
        co_return;
    }
    // A call that finds m_reading set returns at once; the running loop's next pass does its
    // reload.
    m_reading = true;
    const ShownGuard guard = this->guard();
    NotesService& service = m_service;
    do {
        m_loadAgain = false;
        // m_loading starts true, so the first read emits no extra change.
        if (!m_loading) {
            m_loading = true;
            Q_EMIT changed();
        }
        QList<PilotNote> notes = co_await service.getAllNotes();
        if (!guard.shown()) {
            // m_reading is reset only if the screen still exists, so a later onShown can read
            // again; m_loading stays set.
            if (guard.alive())
                m_reading = false;
            co_return;
        }
        // Replacing the list invalidates every pointer that noteWithId handed out.
        m_notes = std::move(notes);
        QList<NoteCardRow> rows;
        rows.reserve(m_notes.size());
        for (const PilotNote& note : std::as_const(m_notes))
            rows.append(cardOf(note));
        m_rows.setRows(rows);
    } while (m_loadAgain);
    m_reading = false;
    m_loading = false;
    Q_EMIT changed();
}

const PilotNote* NotesScreen::noteWithId(const QString& id) const {
    // A linear search; the first note with that id wins.
    for (const PilotNote& note : m_notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

NoteEditorScreen* NotesScreen::editorFor(const PilotNote& note) {
    auto* editor = new NoteEditorScreen(state(), m_service, note);
    // The connection uses this as its context, so it ends when the list screen is destroyed.
    connect(editor, &NoteEditorScreen::saved, this,
            [this] { detach(loadNotes(), QStringLiteral("Loading the notes")); });
    return editor;
}

void NotesScreen::open(const PilotNote& note) {
    // Nothing happens without a navigator or when another screen covers this one.
    if (Navigator* stack = navigator(); stack && stack->top() == this)
        stack->push(editorFor(note), editorFadeMs);
}

void NotesScreen::createNote(const QString& type) {
    // Any type other than "drawing" makes a text note.
    open(PilotNote::create(type == QLatin1String("drawing") ? NoteType::drawing : NoteType::text,
                           state().services().clock->nowUtc()));
}

void NotesScreen::openNote(const QString& id) {
    if (const PilotNote* note = noteWithId(id))
        open(*note);
}

void NotesScreen::askDelete(const QString& id) {
    detach(deleteAfterConfirmation(id), QStringLiteral("Deleting a note"));
}

QCoro::Task<> NotesScreen::deleteAfterConfirmation(QString id) {
    // Looked up in the list as last read; an unknown id asks nothing. The pointer is used only
    // before the first await, because a reload replaces m_notes.
    const PilotNote* note = noteWithId(id);
    if (!note)
        co_return;
    const ShownGuard guard = this->guard();
    ConfirmRequest request;
    request.title = QStringLiteral("DELETE NOTE");
    request.titleRole = QStringLiteral("fixedRed");
    request.message = "Delete \"" + note->title + "\"?";
    request.messageRole = QStringLiteral("fixedText");
    request.no = {QStringLiteral("CANCEL"), QStringLiteral("fixedSecondaryText")};
    request.yes = {QStringLiteral("DELETE"), QStringLiteral("fixedRed"), true};
    const bool confirmed = co_await confirm(request);
    // A list that is hidden but still exists goes on to delete.
    if (!confirmed || !guard.alive())
        co_return;
    NotesService& service = m_service;
    co_await service.deleteNote(id);
    if (guard.alive())
        co_await loadNotes();
}
