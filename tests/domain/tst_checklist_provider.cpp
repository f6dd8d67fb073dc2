/*
 * Tests ChecklistProvider, wired to a preferences store through ChecklistStateService and to a
 * ManualClock that only moves when told. A ChecklistDataFile parsed from JSON is registered under
 * an aircraft id. It is turned into checklists with derived ids, phases, categories and short
 * names, and stored ticks and notes are merged in. loadChecklistsForId then copies these into the
 * working list and models. Ticks, notes, timers and resets act on the active checklist, so each
 * test registers, loads and activates first. The tests check the stored keys, the count of changed
 * signals and which model rows report a change.
 */
#include "core/app_error.h"
#include "core/clock.h"
#include "core/json.h"
#include "core/preferences_store.h"
#include "data/services/checklist_state_service.h"
#include "log_capture.h"
#include "preference_writes.h"
#include "providers/checklist_provider.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed UTC instant the clock starts from; times are compared after toLocalTime, so the checks
// hold in any time zone.
const QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(14, 0), Qt::UTC);

// Two checklists: one with a note line and two items, one of notes only.
ChecklistDataFile sampleFile() {
    // In the first checklist the note sits at index 0, so only indices 1 and 2 can be ticked. Item
    // ids keep the note's index, which is why the last item is before_start_2.
    return ChecklistDataFile::fromJson(json::parse(QStringLiteral(R"({
        "aircraft": "Airbus A320",
        "checklists": [
          {"id": "before_start", "name": "Before Start", "phase": "Before Start", "category": "ABNORMAL",
           "items": [{"challenge": "SIM ONLY", "is_note": true},
                     {"challenge": "BEACON", "response": "ON"},
                     {"challenge": "DOORS", "response": "CLOSED"}]},
          {"id": "info", "name": "Go around", "phase": "securing the aircraft", "category": "memo",
           "items": [{"challenge": "READ ONLY", "is_note": true}]}
        ]})")));
}

// A provider over its own store and a clock that stands still.
struct ProviderFixture {
    MemoryPreferencesStore store;
    // Members are built in declaration order, so the store exists before the service takes it and
    // the service and clock exist before the provider.
    ChecklistStateService progress{store};
    ManualClock clock{start};
    ChecklistProvider provider{progress, clock};

    // Registers the sample under a320, loads it into the working list and activates one checklist;
    // the default id is the aircraft id joined to the file's checklist id.
    void open(const QString& checklistId = "a320_before_start") {
        runTask(provider.registerLoadedData("a320", sampleFile()));
        runTask(provider.loadChecklistsForId("a320"));
        QVERIFY(provider.setActiveChecklistById(checklistId));
    }
};

} // namespace

class ChecklistProviderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The checklist id is the aircraft id and the file id joined by an underscore, e.g. "a320" and
    // "before_start" give "a320_before_start". The upper-case "ABNORMAL" category still maps to
    // abnormal.
    void conversionDerivesIdsPhasesCategoriesAndShortNames() {
        const QList<ChecklistPtr> checklists = ChecklistProvider::convertToChecklists(sampleFile(), "a320");
        QCOMPARE(checklists.size(), 2);
        const Checklist& first = *checklists[0];
        QCOMPARE(first.id, QString("a320_before_start"));
        QCOMPARE(first.aircraftId, QString("a320"));
        QCOMPARE(first.shortName, QString("BEF START"));
        QCOMPARE(first.phase, FlightPhase::beforeStart);
        QCOMPARE(first.category, ChecklistCategory::abnormal);
        QCOMPARE(first.items[0].id, QString("before_start_0"));
        QCOMPARE(first.items[0].type, ItemType::note);
        QCOMPARE(first.items[2].id, QString("before_start_2"));
        // Notes are not counted, so three items with one note give a total of 2.
        QCOMPARE(first.totalItems(), 2);
        QCOMPARE(first.debugDescription(), QString("Checklist(Before Start - Before Start)"));

        const Checklist& notesOnly = *checklists[1];
        // "securing the aircraft" maps to securing despite its case, and the unknown category
        // "memo" falls back to normal.
        QCOMPARE(notesOnly.phase, FlightPhase::securing);
        QCOMPARE(notesOnly.category, ChecklistCategory::normal);
        QCOMPARE(notesOnly.totalItems(), 0);
        // A checklist with nothing to tick never counts as complete, even though all of its zero
        // items are ticked.
        QVERIFY(!notesOnly.isComplete());
    }

    // Unknown phase texts, including the empty one, fall back to cockpitPreparation. Most short
    // names upper-case each blank-separated word and cut it to three characters, e.g. "go around"
    // gives "GO" and "ARO". The rows for "Line up", "Securing the aircraft" and "Before Takeoff"
    // expect other forms.
    void phasesAndShortNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("approach") << "Approach" << int(FlightPhase::approach) << "APP";
        QTest::newRow("line up") << "Line up" << int(FlightPhase::lineUp) << "LINE UP";
        QTest::newRow("before takeoff")
            << "Before Takeoff" << int(FlightPhase::cockpitPreparation) << "BEF T/O";
        QTest::newRow("securing") << "Securing the aircraft" << int(FlightPhase::securing) << "SECURING";
        // The underscore does not split words, so "AFTER_LANDING" is one word cut to "AFT".
        QTest::newRow("after landing") << "AFTER_LANDING" << int(FlightPhase::afterLanding) << "AFT";
        QTest::newRow("taxi") << "taxi" << int(FlightPhase::taxi) << "TAX";
        QTest::newRow("empty") << "" << int(FlightPhase::cockpitPreparation) << "";
        QTest::newRow("go around") << "go around" << int(FlightPhase::cockpitPreparation) << "GO ARO";
        // Each blank is kept, so two blanks in the text stay two blanks in the name.
        QTest::newRow("two blanks") << "before  landing" << int(FlightPhase::cockpitPreparation)
                                    << "BEF  LAN";
        // Words are counted and cut by the characters the pilot sees.
        QTest::newRow("emoji kept whole")
            << QString::fromUtf8("AB\U0001F600 check") << int(FlightPhase::cockpitPreparation)
            << QString::fromUtf8("AB\U0001F600 CHE");
        QTest::newRow("emoji cut after")
            << QString::fromUtf8("AB\U0001F600X") << int(FlightPhase::cockpitPreparation)
            << QString::fromUtf8("AB\U0001F600");
        QTest::newRow("CJK extension B")
            << QString::fromUtf8("\U00020000\U00020001\U00020002\U00020003")
            << int(FlightPhase::cockpitPreparation) << QString::fromUtf8("\U00020000\U00020001\U00020002");
        // The flag and the thumb with its skin tone each count as one character, so each word
        // keeps three visible characters and only the "!" is dropped.
        QTest::newRow("flag and skin tone")
            << QString::fromUtf8("\U0001F1EB\U0001F1F7AB \U0001F44D\U0001F3FDOK!")
            << int(FlightPhase::cockpitPreparation)
            << QString::fromUtf8("\U0001F1EB\U0001F1F7AB \U0001F44D\U0001F3FDOK");
        QTest::newRow("combining accent")
            << QString::fromUtf8("e\u0301cole") << int(FlightPhase::cockpitPreparation)
            << QString::fromUtf8("E\u0301CO");
    }

    void phasesAndShortNames() {
        QFETCH(QString, text);
        QFETCH(int, phase);
        QFETCH(QString, shortName);
        // The phase is compared as an int because the data column stores it as one.
        QCOMPARE(int(ChecklistProvider::parsePhase(text)), phase);
        QCOMPARE(ChecklistProvider::getShortName(text), shortName);
    }

    // Stored ticks are applied to the registered copies. Stored ids the checklist lacks, like
    // elsewhere_9, are ignored.
    void storedProgressIsAppliedOnRegisterAndLoad() {
        ProviderFixture f;
        f.store.setStringList("checklist_state_a320_before_start", {"before_start_1", "elsewhere_9"});
        // Note keys are the checklist id and the item id joined:
        // checklist_note_<checklistId>_<itemId>.
        f.store.setString("checklist_note_a320_before_start_before_start_2", "Ask the ground crew");
        LogCapture log;

        runTask(f.provider.registerLoadedData("a320", sampleFile()));
        const Checklist& registered = *f.provider.loadedChecklists().value("a320").first();
        QVERIFY(registered.items[1].isChecked);
        QVERIFY(log.lines().contains("Registered 2 checklists for a320"));
        QCOMPARE(log.lines().last(), QString("Loaded state for all checklists"));

        // Progress written meanwhile reaches the fresh working copies.
        f.store.setStringList("checklist_state_a320_before_start", {"before_start_2"});
        QSignalSpy changed(&f.provider, &ChecklistProvider::changed);
        runTask(f.provider.loadChecklistsForId("a320"));
        // One load is pinned to exactly two changed emissions.
        QCOMPARE(changed.count(), 2);
        const QList<ChecklistPtr> working = f.provider.checklists();
        QCOMPARE(working.size(), 2);
        // The working checklist is a separate object from the registered one, so ticking it leaves
        // the registered copy untouched.
        QVERIFY(working[0] != f.provider.loadedChecklists().value("a320").first());
        QVERIFY(!working[0]->items[1].isChecked);
        QVERIFY(working[0]->items[2].isChecked);
        QCOMPARE(working[0]->items[2].note, std::optional<QString>("Ask the ground crew"));
        QCOMPARE(f.provider.checklistsModel()->rowCount(), 2);
        // One of the two items is ticked, so the first row reports in progress.
        QCOMPARE(f.provider.checklistsModel()->data(f.provider.checklistsModel()->index(0),
                                                    ChecklistsModel::InProgressRole),
                 QVariant(true));

        // An unknown aircraft id empties the working list and clears the active checklist instead
        // of keeping the last aircraft's.
        runTask(f.provider.loadChecklistsForId("b738"));
        QVERIFY(f.provider.checklists().isEmpty());
        QVERIFY(!f.provider.activeChecklist());
        QCOMPARE(log.lines().last(), QString("No checklists found for ID: b738"));
    }

    // Stored progress names before_start_2, which the shorter version no longer has.
    void aShorterNewVersionDropsProgressOfLinesThatAreGone() {
        ProviderFixture f;
        f.store.setStringList("checklist_state_a320_before_start", {"before_start_1", "before_start_2"});
        f.store.setString("checklist_note_a320_before_start_before_start_2", "Ask the ground crew");
        ChecklistDataFile shorter = sampleFile();
        // Drops DOORS, leaving the note and BEACON.
        shorter.checklists[0].items.removeLast();

        runTask(f.provider.registerLoadedData("a320", shorter));
        runTask(f.provider.loadChecklistsForId("a320"));
        const ChecklistPtr checklist = f.provider.checklists().first();
        QCOMPARE(checklist->items.size(), 2);
        QVERIFY(checklist->items[1].isChecked);
        // Registering and loading prune the stored list to ids that still exist, and remove the
        // note of the removed item.
        QCOMPARE(f.store.getStringList("checklist_state_a320_before_start"), QStringList{"before_start_1"});
        QVERIFY(!f.store.contains("checklist_note_a320_before_start_before_start_2"));
        // The stored progress no longer names the line, so a later longer
        // version starts it unticked.
        runTask(f.provider.registerLoadedData("a320", sampleFile()));
        runTask(f.provider.loadChecklistsForId("a320"));
        QVERIFY(!f.provider.checklists().first()->items[2].isChecked);
    }

    // Each registration replaces the one before. Going from two checklists to one leaves one, and
    // registering nullopt keeps that one.
    void registeringAgainReplaces() {
        ProviderFixture f;
        runTask(f.provider.registerLoadedData("a320", sampleFile()));
        ChecklistDataFile smaller = sampleFile();
        smaller.checklists.removeLast();
        runTask(f.provider.registerLoadedData("a320", smaller));
        runTask(f.provider.registerLoadedData("a320", std::nullopt));
        QCOMPARE(f.provider.loadedChecklists().value("a320").size(), 1);
    }

    // The store shows the tick before control returns to the event loop (the
    // file has it once the write has landed), and only the ticked row of each
    // model reports a change.
    void aTickIsStoredAtOnceAndRedrawsOneRow() {
        // A real SQLite file in a temporary directory, so a second store opened on the same path
        // can show what reached the disk.
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.sqlite");
        SqlitePreferencesStore store(path);
        ChecklistStateService progress(store);
        ManualClock clock(start);
        ChecklistProvider provider(progress, clock);
        runTask(provider.registerLoadedData("a320", sampleFile()));
        runTask(provider.loadChecklistsForId("a320"));
        provider.setActiveChecklist(provider.checklists().first());

        QSignalSpy itemRows(provider.activeItems(), &QAbstractItemModel::dataChanged);
        QSignalSpy checklistRows(provider.checklistsModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(provider.activeItems(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(&provider, &ChecklistProvider::changed);

        // Not awaited: the checks below run before control returns to the event loop.
        provider.toggleChecklistItem("before_start_2");

        QCOMPARE(store.getStringList("checklist_state_a320_before_start"), QStringList({"before_start_2"}));
        QCOMPARE(changed.count(), 1);
        // A tick updates rows in place and never resets the items model.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(itemRows.count(), 1);
        // Both the first and last index of the change are row 2, so only the ticked item is
        // redrawn.
        QCOMPARE(itemRows[0][0].toModelIndex().row(), 2);
        QCOMPARE(itemRows[0][1].toModelIndex().row(), 2);
        QCOMPARE(provider.activeItems()->data(provider.activeItems()->index(2),
                                              ChecklistItemsModel::IsCheckedRole),
                 QVariant(true));
        QCOMPARE(checklistRows.count(), 1);
        // Only row 0 of the checklists model, the one holding the active checklist, changes.
        QCOMPARE(checklistRows[0][0].toModelIndex().row(), 0);
        QCOMPARE(checklistRows[0][1].toModelIndex().row(), 0);

        // Waits for the pending write to finish, so the reopened store reads the file rather than
        // memory.
        waitForWrite(store.whenWritten());
        SqlitePreferencesStore reopened(path);
        QCOMPARE(reopened.getStringList("checklist_state_a320_before_start"),
                 QStringList({"before_start_2"}));
    }

    // Starting the timer again does not move the start time. The end time is taken once, when the
    // last item is ticked, and survives unticking and reticking until a reset.
    void completionTimeIsRecordedOnceUntilReset() {
        ProviderFixture f;
        f.open();
        f.provider.startChecklistTimer();
        f.clock.advance(60'000);
        f.provider.startChecklistTimer();
        // The second start, 60 s later, left the first start time in place.
        QCOMPARE(f.provider.activeChecklistStartTime(), std::optional<QDateTime>(start.toLocalTime()));

        runTask(f.provider.toggleChecklistItem("before_start_1"));
        QVERIFY(!f.provider.activeChecklistEndTime());
        // Ticking item 2 after item 1 completes the two-item checklist, so the end time is the
        // clock's current time.
        runTask(f.provider.toggleChecklistItem("before_start_2"));
        const QDateTime completed = f.clock.nowLocal();
        QVERIFY(f.provider.activeIsComplete());
        QCOMPARE(f.provider.activeChecklistEndTime(), std::optional<QDateTime>(completed));

        f.clock.advance(30'000);
        runTask(f.provider.toggleChecklistItem("before_start_2"));
        // Unticking and reticking 30 s later keeps the first completion time.
        runTask(f.provider.toggleChecklistItem("before_start_2"));
        QCOMPARE(f.provider.activeChecklistEndTime(), std::optional<QDateTime>(completed));

        f.clock.advance(5'000);
        runTask(f.provider.resetActiveChecklist());
        // A reset starts the timer again at the current time, clears the end time and removes the
        // stored ticks.
        QCOMPARE(f.provider.activeChecklistStartTime(), std::optional<QDateTime>(f.clock.nowLocal()));
        QVERIFY(!f.provider.activeChecklistEndTime());
        QCOMPARE(f.provider.activeCheckedItems(), 0);
        QVERIFY(!f.store.contains("checklist_state_a320_before_start"));
    }

    // Toggling an id the checklist lacks throws an AppError. No changed signal is emitted and no
    // state key is written.
    void tickingAnUnknownItemChangesNothing() {
        ProviderFixture f;
        f.open();
        QSignalSpy changed(&f.provider, &ChecklistProvider::changed);
        try {
            runTask(f.provider.toggleChecklistItem("before_start_9"));
            QFAIL("an unknown item was ticked");
        } catch (const AppError& error) {
            QCOMPARE(error.text(), QString("Exception: Item not found: before_start_9"));
        }
        QCOMPARE(changed.count(), 0);
        QVERIFY(!f.store.contains("checklist_state_a320_before_start"));
    }

    // Setting a note redraws only that item's row. An empty note clears it in memory and in the
    // store.
    void notesAreSetStoredAndCleared() {
        ProviderFixture f;
        f.open();
        QSignalSpy itemRows(f.provider.activeItems(), &QAbstractItemModel::dataChanged);
        runTask(f.provider.setItemNote("before_start_1", "Strobe too"));
        QCOMPARE(f.provider.activeChecklist()->items[1].note, std::optional<QString>("Strobe too"));
        QCOMPARE(f.store.getString("checklist_note_a320_before_start_before_start_1"), QString("Strobe too"));
        QCOMPARE(itemRows.count(), 1);
        QCOMPARE(itemRows[0][0].toModelIndex().row(), 1);

        runTask(f.provider.setItemNote("before_start_1", ""));
        QVERIFY(!f.provider.activeChecklist()->items[1].note);
        QVERIFY(!f.store.contains("checklist_note_a320_before_start_before_start_1"));

        LogCapture log;
        QSignalSpy changed(&f.provider, &ChecklistProvider::changed);
        // Unlike a toggle, a note for an unknown item does not throw: it logs one line and emits
        // nothing.
        runTask(f.provider.setItemNote("nowhere", "x"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(log.lines(), QStringList({"Error setting item note: Exception: Item not found: nowhere"}));
    }

    // One changed signal covers the whole reset. Ticks, times and stored ticks go, but notes stay.
    void resetAllClearsTicksTimesAndStoredStateAndNotifiesOnce() {
        ProviderFixture f;
        f.open();
        f.provider.startChecklistTimer();
        runTask(f.provider.toggleChecklistItem("before_start_1"));
        runTask(f.provider.toggleChecklistItem("before_start_2"));
        runTask(f.provider.setItemNote("before_start_1", "kept"));

        QSignalSpy changed(&f.provider, &ChecklistProvider::changed);
        runTask(f.provider.resetAllChecklists());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.provider.activeCheckedItems(), 0);
        QVERIFY(!f.provider.activeChecklistStartTime());
        QVERIFY(!f.provider.activeChecklistEndTime());
        QVERIFY(!f.store.contains("checklist_state_a320_before_start"));
        QCOMPARE(f.provider.activeChecklist()->items[1].note, std::optional<QString>("kept"));
        QCOMPARE(f.provider.completeCount(), 0);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(ChecklistProviderTest)
#include "tst_checklist_provider.moc"
