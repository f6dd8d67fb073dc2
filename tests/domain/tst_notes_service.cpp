/*
 * Tests NotesService against an in-memory preferences store that keeps the notes as a string list
 * of JSON texts under "pilot_notes". The checks cover what reads return, what writes leave in the
 * store and which lines reach the captured log. Each test builds its own store and service, then
 * drives every coroutine to completion with runTask before asserting, so each check sees settled
 * state. The cases cover ordering by modification time, skipping unreadable texts,
 * replace-or-insert by id, refusing to overwrite a key stored under the wrong type, logging rather
 * than raising write failures, rereading after outside changes, and two overlapping saves.
 */
#include "core/clock.h"
#include "data/services/notes_service.h"
#include "fakes.h"
#include "log_capture.h"
#include "wait_for.h"

#include <QTest>

namespace {

// A note stored at `minute` past 14:00 on 5 March 2025.
QString storedNote(const QString& id, const QString& title, int minute) {
    // Only the modification minute varies, padded to two digits, so 5 gives "14:05:00". The
    // creation time is fixed, so tests can order notes by the minute alone.
    return QStringLiteral(
               "{\"id\":\"%1\",\"title\":\"%2\",\"content\":\"\",\"type\":\"text\","
               "\"createdAt\":\"2025-03-05T14:00:00.000\",\"modifiedAt\":\"2025-03-05T14:%3:00.000\","
               "\"drawingStrokes\":null}")
        .arg(id, title)
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// Reduces a note list to its ids in the same order, so an ordering can be compared as one
// QStringList.
QStringList idsOf(const QList<PilotNote>& notes) {
    QStringList ids;
    for (const PilotNote& note : notes)
        ids.append(note.id);
    return ids;
}

} // namespace

// The manual clock starts at 15:00 on the same day as every storedNote and moves only when a test
// calls advance, so a note created from it is expected to sort ahead of the stored ones.
class NotesServiceTest : public QObject {
    Q_OBJECT

    ManualClock m_clock{QDateTime(QDate(2025, 3, 5), QTime(15, 0), Qt::LocalTime)};

private Q_SLOTS:

    // Two of the five texts cannot be read: one is not JSON, and one has a number as its title.
    // Each read logs one line per bad text and returns the other three newest first by modifiedAt,
    // at minutes 30, 10 and 1.
    void listsNewestFirstAndSkipsWhatCannotBeRead() {
        MemoryPreferencesStore store;
        store.setStringList("pilot_notes",
                            {storedNote("1", "Oldest", 1), "{not json", storedNote("3", "Newest", 30),
                             "{\"id\":\"4\",\"title\":7}", storedNote("2", "Middle", 10)});
        NotesService service(store);
        LogCapture log;
        QCOMPARE(idsOf(runTask(service.getAllNotes())), QStringList({"3", "2", "1"}));
        // Exactly two lines, in store order, show that the readable notes add nothing to the log.
        QCOMPARE(log.lines().size(), 2);
        QVERIFY2(
            log.lines()[0].startsWith("Error parsing note: Exception: The stored note is not valid JSON"),
            qPrintable(log.lines()[0]));
        QVERIFY2(log.lines()[1].startsWith("Error parsing note: Exception: TypeError: field \"title\""),
                 qPrintable(log.lines()[1]));

        // Read again from what is known: the same answer and the same account.
        QCOMPARE(idsOf(runTask(service.getAllNotes())), QStringList({"3", "2", "1"}));
        // The count reaches four, so nothing is cached between reads: both bad texts are parsed
        // and reported again.
        QCOMPARE(log.lines().size(), 4);
    }

    void emptyStoreAndFirstSave() {
        MemoryPreferencesStore store;
        NotesService service(store);
        LogCapture log;
        QVERIFY(runTask(service.getAllNotes()).isEmpty());
        // Reading an empty store must not create the key.
        QVERIFY(!store.contains("pilot_notes"));

        PilotNote note = PilotNote::create(NoteType::text, m_clock.nowUtc());
        note.title = QString::fromUtf8("Météo ✈");
        runTask(service.saveNote(note));
        // The first save writes one entry equal to the note's own JSON text, and the non-ASCII
        // title survives both the store and the log line.
        QCOMPARE(store.getStringList("pilot_notes"), QStringList({note.toJsonText()}));
        QCOMPARE(runTask(service.getAllNotes()), QList<PilotNote>({note}));
        QCOMPARE(log.lines(), QStringList({QString::fromUtf8("Note saved: Météo ✈")}));
    }

    // Saving again replaces the note in place, first in the list; the other
    // stored texts stay exactly as they were, even those no one can read.
    void savingReplacesByIdAndKeepsEveryOtherText() {
        // Of these four texts, only the first and the last can be read: one has a wrong-typed
        // title, one is cut off mid-key, and one has only some fields, in its own layout.
        MemoryPreferencesStore store;
        const QString older = storedNote("1", "Older", 5);
        const QString broken = "{\"id\":\"2\",\"title\":[\"not text\"]}";
        const QString truncated = "{\"id\":\"3\",\"ti";
        // Written by another program: spacing and key order of its own.
        const QString foreign =
            "{ \"title\": \"Foreign\", \"id\": \"4\", \"modifiedAt\": \"2025-03-05T14:20:00\" }";
        store.setStringList("pilot_notes", {older, broken, truncated, foreign});
        NotesService service(store);
        LogCapture log;

        PilotNote note = PilotNote::create(NoteType::drawing, m_clock.nowUtc());
        runTask(service.saveNote(note));
        // Moving the clock before the edit makes the edited modifiedAt strictly later, which the
        // check below verifies, while createdAt must remain the one from the first save.
        m_clock.advance(60'000);
        const PilotNote edited = note.copyWith("Taxi chart", "", m_clock.nowUtc());
        runTask(service.saveNote(edited));

        // The edit takes the place of the earlier save with the same id, so two saves leave one
        // entry at the front, and the four other texts are unchanged character for character.
        QCOMPARE(store.getStringList("pilot_notes"),
                 QStringList({edited.toJsonText(), older, broken, truncated, foreign}));
        const QList<PilotNote> notes = runTask(service.getAllNotes());
        QCOMPARE(idsOf(notes), QStringList({note.id, "4", "1"}));
        QCOMPARE(notes.first().createdAt, note.createdAt);
        QVERIFY(note.modifiedAt < notes.first().modifiedAt);

        // Deleting "1" removes only its text. Deleting an unknown id changes nothing but still
        // logs "Note deleted", so the four "Note " lines are two saves and two deletes.
        runTask(service.deleteNote("1"));
        QCOMPARE(store.getStringList("pilot_notes"),
                 QStringList({edited.toJsonText(), broken, truncated, foreign}));
        runTask(service.deleteNote("nothing"));
        QCOMPARE(store.getStringList("pilot_notes"),
                 QStringList({edited.toJsonText(), broken, truncated, foreign}));
        QCOMPARE(log.lines().filter("Note ").size(), 4);
        QVERIFY(log.contains("Note deleted: nothing"));
    }

    // A list that cannot be read is not replaced by what could be read of it
    // (nothing): the write is refused and said so.
    void anUnreadableListIsNeverOverwritten_data() {
        // When "save" is true the test calls saveNote, otherwise deleteNote; logPrefix is the
        // start of the line the refused write must log.
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("logPrefix");
        QTest::newRow("save") << true
                              << "Error saving note: Exception: TypeError: preference \"pilot_notes\"";
        QTest::newRow("delete") << false
                                << "Error deleting note: Exception: TypeError: preference \"pilot_notes\"";
    }
    void anUnreadableListIsNeverOverwritten() {
        QFETCH(bool, save);
        QFETCH(QString, logPrefix);
        MemoryPreferencesStore store;
        // The key holds a single string, not a string list, so loading fails with a TypeError and
        // yields no notes.
        const QString kept = "[" + storedNote("1", "Kept", 1) + "]";
        store.setString("pilot_notes", kept);
        NotesService service(store);
        LogCapture log;

        QVERIFY(runTask(service.getAllNotes()).isEmpty());
        if (save)
            runTask(service.saveNote(PilotNote::create(NoteType::text, m_clock.nowUtc())));
        else
            runTask(service.deleteNote("1"));
        // After either a save or a delete, the original string is untouched and the log holds only
        // the load error followed by the write error.
        QCOMPARE(store.getString("pilot_notes"), std::optional<QString>(kept));
        QCOMPARE(log.lines().size(), 2);
        QVERIFY2(log.lines()[0].startsWith("Error loading notes: Exception: TypeError"),
                 qPrintable(log.lines()[0]));
        QVERIFY2(log.lines()[1].startsWith(logPrefix), qPrintable(log.lines()[1]));
    }

    void aFailingWriteIsLoggedNotRaised() {
        // The store is seeded with one readable note, and both writes fail, as the logged messages
        // show. Neither call may throw, and the seeded note is still the only one read back.
        FailingPreferencesStore store;
        store.seed("pilot_notes", QStringList({storedNote("1", "Kept", 1)}));
        NotesService service(store);
        LogCapture log;
        runTask(service.saveNote(PilotNote::create(NoteType::text, m_clock.nowUtc())));
        runTask(service.deleteNote("1"));
        QCOMPARE(idsOf(runTask(service.getAllNotes())), QStringList({"1"}));
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines()[0].startsWith("Error saving note: Exception: Could not write preference"));
        QVERIFY(log.lines()[1].startsWith("Error deleting note: Exception: Could not write preference"));
    }

    // The list changed by someone else between two calls is read afresh,
    // not answered from what was known of the old one.
    void followsChangesMadeBehindItsBack() {
        MemoryPreferencesStore store;
        store.setStringList("pilot_notes", {storedNote("1", "One", 1)});
        NotesService service(store);
        QCOMPARE(idsOf(runTask(service.getAllNotes())), QStringList({"1"}));
        // The list is replaced directly in the store, without the service. The next read must show
        // the new title and the added note.
        store.setStringList("pilot_notes", {storedNote("1", "One again", 1), storedNote("2", "Two", 2)});
        const QList<PilotNote> notes = runTask(service.getAllNotes());
        QCOMPARE(idsOf(notes), QStringList({"2", "1"}));
        QCOMPARE(notes.last().title, QString("One again"));

        // The save of edited note "2" works from a fresh read, so note "1" keeps its new text and
        // the list still has two entries.
        runTask(service.saveNote(notes.first().copyWith("Two edited", "", m_clock.nowUtc())));
        QCOMPARE(store.getStringList("pilot_notes")->size(), 2);
        QCOMPARE(store.getStringList("pilot_notes")->last(), storedNote("1", "One again", 1));
    }

    // Two saves started together both land.
    void concurrentSavesKeepBoth() {
        MemoryPreferencesStore store;
        store.setStringList("pilot_notes", {storedNote("1", "One", 1)});
        NotesService service(store);
        PilotNote first = PilotNote::create(NoteType::text, m_clock.nowUtc());
        // Advancing the clock between the two creations means the two notes are not created at the
        // same instant.
        m_clock.advance(1);
        PilotNote second = PilotNote::create(NoteType::text, m_clock.nowUtc());
        // Both save tasks are created before either is awaited, so their work can overlap. A final
        // size of three shows that neither write is lost to the other.
        auto both = [&]() -> QCoro::Task<> {
            QCoro::Task<> a = service.saveNote(first);
            QCoro::Task<> b = service.saveNote(second);
            co_await std::move(a);
            co_await std::move(b);
        };
        runTask(both());
        QCOMPARE(store.getStringList("pilot_notes")->size(), 3);
    }
};

// Runs the test slots under a non-GUI application object.
QTEST_GUILESS_MAIN(NotesServiceTest)
#include "tst_notes_service.moc"
