#pragma once

#include "data/models/pilot_note.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/notes/note_rows.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NotesService;
class NoteEditorScreen;

// The pilot's notes, newest first: the place to create, open and delete
// them. Reads and deletes through the notes service; the list is read again
// after an editor saved and after a delete.
class NotesScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(RowListModel* notes READ notes CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)

public:
    NotesScreen(AppState& state, NotesService& service, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/notes/NotesPage.qml"); }

    RecordListModel<NoteCardRow>* notes() { return &m_rows; }
    const RecordListModel<NoteCardRow>* notes() const { return &m_rows; }
    bool isLoading() const { return m_loading; }

    // "text" or "drawing": opens an editor on a new note, stored only when saved.
    Q_INVOKABLE void createNote(const QString& type);
    Q_INVOKABLE void openNote(const QString& id);
    Q_INVOKABLE void askDelete(const QString& id);

    // An editor for `note` whose saves reload this list (not yet pushed).
    NoteEditorScreen* editorFor(const PilotNote& note);

    // Reads the list again; finished when the task is.
    QCoro::Task<> loadNotes();

    // The card of a note: its text as far as two lines can show it.
    static NoteCardRow cardOf(const PilotNote& note);

Q_SIGNALS:
    void changed();

protected:
    void onShown() override;

private:
    void open(const PilotNote& note);
    QCoro::Task<> deleteAfterConfirmation(QString id);
    const PilotNote* noteWithId(const QString& id) const;

    NotesService& m_service;
    QList<PilotNote> m_notes;
    RecordListModel<NoteCardRow> m_rows;
    bool m_loading = true;
    bool m_loadAgain = false;
    bool m_reading = false;
};
