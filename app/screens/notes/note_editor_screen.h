#pragma once

#include "data/models/pilot_note.h"
#include "lists/record_list_model.h"
#include "navigation/tool_screen.h"
#include "screens/notes/note_rows.h"
#include "widgets/message_bar.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DrawingBoard;
class NotesService;

// Edits one note: its title, and its text or its drawing. Works on a copy;
// nothing is stored until SAVE, the leave question's SAVE, or a switch to
// another tool, which saves and comes back to this note.
class NoteEditorScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by the navigation layer")
    Q_PROPERTY(bool isDrawing READ isDrawing CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY textChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(DrawingBoard* board READ board CONSTANT)
    Q_PROPERTY(RowListModel* swatches READ swatches CONSTANT)
    Q_PROPERTY(MessageBar* messages READ messages CONSTANT)

public:
    NoteEditorScreen(AppState& state, NotesService& service, PilotNote note, QObject* parent = nullptr);

    QUrl viewUrl() const override { return viewResource("screens/notes/NoteEditorPage.qml"); }

    // Mixed notes are edited as drawings too.
    bool isDrawing() const { return m_note.type != NoteType::text; }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString content() const { return m_content; }
    void setContent(const QString& content);
    bool hasChanges() const { return m_hasChanges; }
    DrawingBoard* board() const { return m_board; }
    RecordListModel<SwatchRow>* swatches() { return &m_swatches; }
    MessageBar* messages() { return &m_messages; }
    static inline const QString stylusHint =
        QStringLiteral("STYLUS MODE: ONLY A PEN DRAWS — TAP FINGER TO DRAW WITH THE MOUSE");
    // The note as last opened or saved.
    const PilotNote& note() const { return m_note; }

    Q_INVOKABLE void toggleInputMode();
    Q_INVOKABLE void toggleEraser();
    Q_INVOKABLE void selectColor(const QString& hex);
    Q_INVOKABLE void undo();
    // Asks before every stroke goes.
    Q_INVOKABLE void askClear();
    // Stores the note and closes the editor.
    Q_INVOKABLE void save();
    // Leaves at once when nothing changed; otherwise asks whether to save.
    void back() override;

    // Stores the note as edited; the editor stays.
    QCoro::Task<> store();

Q_SIGNALS:
    void textChanged();
    void changed();
    // The note was stored: the list beneath shows it again.
    void saved();

private:
    QCoro::Task<> saveAndClose();
    QCoro::Task<> leaveAfterQuestion();
    QCoro::Task<> clearAfterConfirmation();
    void markChanged();
    void refreshSwatches();

    NotesService& m_service;
    PilotNote m_note;
    QString m_title;
    QString m_content;
    bool m_hasChanges = false;
    quint64 m_edits = 0;
    bool m_saving = false;
    DrawingBoard* m_board;
    MessageBar m_messages;
    RecordListModel<SwatchRow> m_swatches;
};
