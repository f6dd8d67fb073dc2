#pragma once

#include "data/models/pilot_note.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class PreferencesStore;

// Keeps the pilot's notes in the preferences store, one JSON text per note in
// a list under one key. No operation fails towards its caller: failures are
// logged and answered with a neutral result.
//
// Nothing stored is lost by a write: when the stored list cannot be read the
// write is refused, and a stored text that is not a readable note is written
// back as it was. A write keeps the stored texts of the other notes as they
// are, and each text is decoded (off the user-interface thread) once while it
// stays stored, so saving one note costs the same among one note or a
// thousand.
class NotesService {
public:
    static inline const QString storeKey = QStringLiteral("pilot_notes");

    explicit NotesService(PreferencesStore& preferences);

    // Every readable note, newest modification first (notes modified at the
    // same instant in stored order). Unreadable texts are skipped and logged.
    QCoro::Task<QList<PilotNote>> getAllNotes();
    // Stores the note first in the list in place of any note with its id.
    QCoro::Task<> saveNote(PilotNote note);
    QCoro::Task<> deleteNote(QString id);

private:
    struct Decoded {
        QString text;                          // holds the text's storage, so its address stays its own
        std::shared_ptr<const PilotNote> note; // none when unreadable
        QString error;
    };

    QStringList readStored() const;
    const Decoded* decoded(const QString& text) const;
    // Decodes what the cache does not hold yet until the stored list read
    // last is fully known; answers that list. Raises when it cannot be read.
    QCoro::Task<QStringList> readAllDecoded();
    void remember(Decoded entry);
    void forgetAllBut(const QStringList& stored);

    PreferencesStore& m_preferences;
    // By the address of the stored text's characters: the store hands out
    // shared copies of what it holds, so a text is found without reading it.
    QHash<const void*, Decoded> m_decoded;
};
