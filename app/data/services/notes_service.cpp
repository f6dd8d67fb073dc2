/*
 * Caches decoded notes by the address of each stored JSON text's characters, so a text is decoded
 * once while the store keeps handing out the same shared string. readAllDecoded loops until every
 * text in its latest read of the list has a cache entry, decoding the unknown texts off-thread
 * between reads. The public operations then work only from that list and the cache, and
 * forgetAllBut drops the entries whose text is no longer stored. saveNote and deleteNote build the
 * new list and start the write with no suspension in between.
 */
#include "data/services/notes_service.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/json_worker.h"
#include "core/preferences_store.h"

#include <algorithm>
#include <functional>

namespace {

// The key is the address of the character storage, so two equal texts in separate storage get
// separate entries.
const void* addressOf(const QString& text) {
    return text.constData();
}

} // namespace

NotesService::NotesService(PreferencesStore& preferences) : m_preferences(preferences) {}

QStringList NotesService::readStored() const {
    return m_preferences.getStringList(storeKey).value_or(QStringList());
}

const NotesService::Decoded* NotesService::decoded(const QString& text) const {
    const auto found = m_decoded.constFind(addressOf(text));
    // A hit also needs isSharedWith to confirm that the given text uses the cached text's own
    // storage, not merely the same address.
    if (found == m_decoded.cend() || !found->text.isSharedWith(text))
        return nullptr;
    return &*found;
}

void NotesService::remember(Decoded entry) {
    const void* address = addressOf(entry.text);
    m_decoded.insert(address, std::move(entry));
}

void NotesService::forgetAllBut(const QStringList& stored) {
    QHash<const void*, Decoded> kept;
    kept.reserve(stored.size());
    for (const QString& text : stored)
        if (const Decoded* entry = decoded(text))
            kept.insert(addressOf(text), *entry);
    m_decoded.swap(kept);
}

QCoro::Task<QStringList> NotesService::readAllDecoded() {
    for (;;) {
        const QStringList stored = readStored();
        QStringList unknown;
        for (const QString& text : stored)
            if (!decoded(text))
                unknown.append(text);
        if (unknown.isEmpty())
            co_return stored;
        // The lambda captures its own copy of the unknown texts, because it runs on another thread
        // while this coroutine is suspended.
        std::function<QList<Decoded>()> decode = [unknown]() {
            QList<Decoded> results;
            results.reserve(unknown.size());
            for (const QString& text : unknown) {
                try {
                    results.append(
                        {text, std::make_shared<const PilotNote>(PilotNote::fromJsonText(text)), {}});
                } catch (const std::exception& error) {
                    // An unreadable text is cached too, with its error, so it is not decoded again
                    // on each read and is written back unchanged.
                    results.append({text, nullptr, errorText(error)});
                }
            }
            return results;
        };
        // While this waits, another operation may change the stored list, which is why the loop
        // reads the list again.
        const QList<Decoded> results = co_await json::runOffThread<QList<Decoded>>(std::move(decode));
        for (const Decoded& result : results)
            remember(result);
        // The list may have changed while it was decoded: read it again, so
        // what is answered or written matches what is stored now.
    }
}

QCoro::Task<QList<PilotNote>> NotesService::getAllNotes() {
    QList<PilotNote> notes;
    try {
        const QStringList stored = co_await readAllDecoded();
        notes.reserve(stored.size());
        for (const QString& text : stored) {
            // Never null here: readAllDecoded returns only when every text in stored has an entry,
            // and nothing is awaited since then.
            const Decoded* entry = decoded(text);
            if (entry->note)
                notes.append(*entry->note);
            else
                DebugLog::write("Error parsing note: " + entry->error);
        }
        // Comparing b before a puts the newest modification first, and the stable sort keeps
        // stored order for ties.
        std::stable_sort(notes.begin(), notes.end(),
                         [](const PilotNote& a, const PilotNote& b) { return b.modifiedAt < a.modifiedAt; });
        forgetAllBut(stored);
    } catch (const std::exception& error) {
        DebugLog::write("Error loading notes: " + errorText(error));
        // A failure answers an empty list rather than a partial one.
        notes.clear();
    }
    co_return notes;
}

QCoro::Task<> NotesService::saveNote(PilotNote note) {
    try {
        // A large drawing takes a while to write out: off the interface thread.
        std::function<QString()> encode = [note]() { return note.toJsonText(); };
        const QString text = co_await json::runOffThread<QString>(std::move(encode));
        // Read after encoding, so the list includes changes made while the encoder ran.
        const QStringList stored = co_await readAllDecoded();
        // From here to the write nothing waits, so no other change comes between.
        QStringList written;
        written.reserve(stored.size() + 1);
        // The new text goes first. A stored note with the same id is dropped, and unreadable texts
        // are kept because their id is unknown.
        written.append(text);
        for (const QString& other : stored) {
            const Decoded* entry = decoded(other);
            if (!entry->note || entry->note->id != note.id)
                written.append(other);
        }
        // The cache is updated between starting this write and awaiting it, so it matches the list
        // just written before anything else can run.
        PreferenceWrite landing = m_preferences.setStringList(storeKey, written);
        // Cached from the note itself, so the text just encoded never needs decoding when it is
        // read back.
        remember({text, std::make_shared<const PilotNote>(note), {}});
        forgetAllBut(written);
        co_await landing;
        DebugLog::write("Note saved: " + note.title);
    } catch (const std::exception& error) {
        // Any failure, including an unreadable stored list, is logged and answered with no write.
        DebugLog::write("Error saving note: " + errorText(error));
    }
}

QCoro::Task<> NotesService::deleteNote(QString id) {
    try {
        const QStringList stored = co_await readAllDecoded();
        QStringList written;
        written.reserve(stored.size());
        for (const QString& other : stored) {
            const Decoded* entry = decoded(other);
            if (!entry->note || entry->note->id != id)
                written.append(other);
        }
        // Writes only when something was removed; an unknown id still logs the deletion.
        if (written.size() != stored.size()) {
            PreferenceWrite landing = m_preferences.setStringList(storeKey, written);
            forgetAllBut(written);
            co_await landing;
        }
        DebugLog::write("Note deleted: " + id);
    } catch (const std::exception& error) {
        DebugLog::write("Error deleting note: " + errorText(error));
    }
}
