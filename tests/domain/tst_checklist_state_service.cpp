/*
 * Tests ChecklistStateService over a preferences store. Ticked item ids are kept as a string list
 * under checklist_state_<checklistId>, and each note as a string under
 * checklist_note_<checklistId>_<itemId>. Notes are loaded back by key prefix. Every store failure
 * or wrong-typed value becomes one logged line and an empty result instead of an exception.
 */
#include "data/services/checklist_state_service.h"
#include "fakes.h"
#include "log_capture.h"
#include "wait_for.h"

#include <QTest>

using NoteMap = QHash<QString, QString>;
using IdSet = QSet<QString>;

class ChecklistStateServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each save, load and reset writes one log line, in call order. Resetting removes the ticks
    // but keeps the notes.
    void ticksAndNotesLiveUnderTheirKeys() {
        MemoryPreferencesStore store;
        ChecklistStateService service(store);
        LogCapture log;

        runTask(service.saveChecklistState("a320_before_start", {"before_start_0", "before_start_2"}));
        QCOMPARE(store.getStringList("checklist_state_a320_before_start"),
                 QStringList({"before_start_0", "before_start_2"}));
        QCOMPARE(runTask(service.loadChecklistState("a320_before_start")),
                 IdSet({"before_start_0", "before_start_2"}));

        runTask(service.saveItemNote("a320_before_start", "before_start_0", "Ask ATC"));
        QCOMPARE(store.getString("checklist_note_a320_before_start_before_start_0"), QString("Ask ATC"));

        runTask(service.resetChecklistState("a320_before_start"));
        QVERIFY(!store.contains("checklist_state_a320_before_start"));
        QCOMPARE(runTask(service.loadAllNotes("a320_before_start")),
                 NoteMap({{"before_start_0", "Ask ATC"}}));

        QCOMPARE(log.lines(), QStringList({"Saved state for a320_before_start: 2 items checked",
                                           "Loaded state for a320_before_start: 2 items checked",
                                           "Saved note for a320_before_start/before_start_0",
                                           "Reset state for a320_before_start"}));
    }

    // An empty list is stored as a real key, unlike a reset. Clearing a note with an empty text
    // removes its key, and an empty note that was never set writes nothing.
    void emptyValuesAreKeptApart() {
        MemoryPreferencesStore store;
        ChecklistStateService service(store);

        // An empty list is a stored state with nothing ticked.
        runTask(service.saveChecklistState("b738_taxi", {}));
        QCOMPARE(store.getStringList("checklist_state_b738_taxi"), QStringList());
        QVERIFY(runTask(service.loadChecklistState("b738_taxi")).isEmpty());

        // An empty note removes the stored one and never writes an empty text.
        runTask(service.saveItemNote("b738_taxi", "taxi_1", "Check flaps"));
        runTask(service.saveItemNote("b738_taxi", "taxi_1", ""));
        runTask(service.saveItemNote("b738_taxi", "taxi_2", ""));
        // Only the empty tick list is left: neither note key exists.
        QCOMPARE(store.keys(), QStringList({"checklist_state_b738_taxi"}));
    }

    // "a320_taxi_" begins "a320_taxi_in_": the longer checklist's notes come
    // back under item ids the shorter one does not have.
    void notesOfALongerIdWithTheSamePrefixComeAlong() {
        // Notes are found by the prefix checklist_note_a320_taxi_, and the rest of each key
        // becomes the item id. The longer checklist's key therefore yields "in_taxi_in_1", while
        // the other aircraft's note does not match.
        MemoryPreferencesStore store;
        store.setString("checklist_note_a320_taxi_taxi_0", "short");
        store.setString("checklist_note_a320_taxi_in_taxi_in_1", "long");
        store.setString("checklist_note_b738_taxi_taxi_0", "other aircraft");
        ChecklistStateService service(store);
        QCOMPARE(runTask(service.loadAllNotes("a320_taxi")),
                 NoteMap({{"taxi_0", "short"}, {"in_taxi_in_1", "long"}}));
    }

    // Each row names one operation and the start of the single line it must log. The store rejects
    // writes and removals, and its seeded values have the wrong type for reading.
    void aFailingStoreGivesNeutralResults_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("logPrefix");
        QTest::newRow("save") << "save"
                              << "Error saving checklist state: Exception: Could not write preference";
        QTest::newRow("reset") << "reset"
                               << "Error resetting checklist state: Exception: Could not remove";
        QTest::newRow("note") << "note"
                              << "Error saving item note: Exception: Could not write preference";
        QTest::newRow("remove note") << "remove note"
                                     << "Error saving item note: Exception: Could not remove";
        QTest::newRow("load ticks of the wrong type")
            << "load"
            << "Error loading checklist state: Exception: TypeError: preference";
        QTest::newRow("one note of the wrong type")
            << "notes"
            << "Error loading all notes: Exception: TypeError: preference";
    }

    void aFailingStoreGivesNeutralResults() {
        QFETCH(QString, operation);
        QFETCH(QString, logPrefix);
        FailingPreferencesStore store;
        // Tick state seeded as plain text, so reading it as a list raises a type error.
        store.seed("checklist_state_a320_taxi", QString("not a list"));
        store.seed("checklist_note_a320_taxi_taxi_0", QString("kept"));
        // One note stored as a bool: loading all notes then fails as a whole and returns an empty
        // map, dropping even the readable "kept" note.
        store.seed("checklist_note_a320_taxi_taxi_1", true);
        ChecklistStateService service(store);
        LogCapture log;

        if (operation == "save")
            runTask(service.saveChecklistState("a320_taxi", {"taxi_0"}));
        else if (operation == "reset")
            runTask(service.resetChecklistState("a320_taxi"));
        else if (operation == "note")
            runTask(service.saveItemNote("a320_taxi", "taxi_0", "new"));
        else if (operation == "remove note")
            runTask(service.saveItemNote("a320_taxi", "taxi_0", ""));
        else if (operation == "load")
            QCOMPARE(runTask(service.loadChecklistState("a320_taxi")), IdSet());
        else
            QCOMPARE(runTask(service.loadAllNotes("a320_taxi")), NoteMap());

        // Exactly one line per failure, matched by prefix because the rest of the message may
        // carry more detail; QVERIFY2 prints the actual line when it differs.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(logPrefix), qPrintable(log.lines().first()));
    }
};

QTEST_GUILESS_MAIN(ChecklistStateServiceTest)
#include "tst_checklist_state_service.moc"
