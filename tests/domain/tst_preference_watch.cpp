/*
 * Tests that preference watches, one per exact key or per key prefix, report changed keys only
 * after a write lands, and do so on the watcher's own thread, against both the in-memory and the
 * SQLite store. Heard records the keys one watch emits, and settle waits on whenWritten and then
 * drains the event queue. Each test makes its writes, calls settle, and only then compares the
 * recorded keys, since no notice arrives during the write call itself.
 */
#include "core/app_error.h"
#include "core/preference_watch.h"
#include "core/preferences_store.h"
#include "preference_writes.h"
#include "sqlite_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

// The keys one watch was told of, in order, and whether all came on this thread.
class Heard : public QObject {
public:
    // Passing this as the connection context makes the lambda run in Heard's thread; onThisThread
    // stays false once any single emission arrives on another thread.
    explicit Heard(PreferenceWatch* watch) {
        connect(watch, &PreferenceWatch::changed, this, [this](const QString& key) {
            keys.append(key);
            onThisThread = onThisThread && QThread::currentThread() == thread();
        });
    }

    QStringList keys;
    bool onThisThread = true;
};

// Any kind other than "memory" yields a SQLite store whose file lives in dir, so dir must outlive
// the returned store.
std::unique_ptr<PreferencesStore> makeStore(const QString& kind, const QTemporaryDir& dir) {
    if (kind == "memory")
        return std::make_unique<MemoryPreferencesStore>();
    return std::make_unique<SqlitePreferencesStore>(dir.filePath("prefs.sqlite"));
}

// Every write made so far has landed and been announced.
void settle(PreferencesStore& store) {
    // Waiting alone is not enough, because notices are queued; processEvents must run after the
    // wait and before keys are inspected.
    waitForWrite(store.whenWritten());
    QCoreApplication::processEvents();
}

} // namespace

class PreferenceWatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs the test once per store kind, and QFETCH reads the kind back in the test body.
    void eachWatchHearsItsOwnKeysOnly_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("memory") << "memory";
        QTest::newRow("sqlite") << "sqlite";
    }

    void eachWatchHearsItsOwnKeysOnly() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        auto store = makeStore(kind, dir);
        // Watches are connected before any write, so no notice can be missed.
        Heard nightMode(store->watch("night_mode"));
        Heard sound(store->watch("sound_enabled"));
        Heard ticks(store->watchPrefix("checklist_state_"));
        Heard itemNotes(store->watchPrefix("checklist_note_"));

        store->setBool("night_mode", true);
        QCOMPARE(nightMode.keys, QStringList()); // never from inside the write
        store->setStringList("checklist_state_a320_before_start", {"before_start_1"});
        // Removing a key that was never set still notifies the prefix watch, as the expected ticks
        // list shows.
        store->remove("checklist_state_b738_after_start");
        // One apply with two keys notifies each key's own watch; it sets night_mode back to false,
        // so nightMode hears that key twice in total.
        store->apply({{"checklist_note_a320_before_start_1", QString("QNH 1013")}, {"night_mode", false}});
        store->setString("pilot_notes_draft", "unwatched");
        // This key only begins with a watched exact key, and exact watches match whole keys, so
        // nightMode does not hear it.
        store->setString("night_mode_schedule", "a longer key, not the watched one");
        settle(*store);

        QCOMPARE(nightMode.keys, QStringList({"night_mode", "night_mode"}));
        QCOMPARE(sound.keys, QStringList());
        QCOMPARE(ticks.keys,
                 QStringList({"checklist_state_a320_before_start", "checklist_state_b738_after_start"}));
        QCOMPARE(itemNotes.keys, QStringList({"checklist_note_a320_before_start_1"}));
        QVERIFY(nightMode.onThisThread && ticks.onThisThread && itemNotes.onThisThread);
        // The second write to night_mode, made by apply, is the value that stays.
        QCOMPARE(store->getBool("night_mode"), std::optional<bool>(false));
    }

    void oneWatchPerKeyAndPerPrefix() {
        MemoryPreferencesStore store;
        // The same key or prefix returns the same watch object, so pointer equality checks reuse;
        // an exact watch and a prefix watch with the same text are distinct.
        QCOMPARE(store.watch("night_mode"), store.watch("night_mode"));
        QVERIFY(store.watch("night_mode") != store.watch("sound_enabled"));
        QCOMPARE(store.watchPrefix("checklist_"), store.watchPrefix("checklist_"));
        QVERIFY(store.watchPrefix("night_mode") != store.watch("night_mode"));
        // A key under two watched prefixes is told to both.
        Heard wide(store.watchPrefix("checklist_"));
        Heard narrow(store.watchPrefix("checklist_state_"));
        // Writing an empty list is still a change to the key and is announced.
        store.setStringList("checklist_state_a320", {});
        settle(store);
        QCOMPARE(wide.keys, QStringList({"checklist_state_a320"}));
        QCOMPARE(narrow.keys, QStringList({"checklist_state_a320"}));
    }

    // While another connection holds the file's write lock, readers already
    // see the write but nobody is told of it; once it lands, its watch is.
    void toldOnceTheWriteHasLanded() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        SqlitePreferencesStore store(path);
        Heard heard(store.watch("sound_enabled"));
        SqliteFile other(path);
        // BEGIN IMMEDIATE on a second connection takes the file's write lock, so the store's write
        // cannot commit yet.
        QVERIFY(other.execute("BEGIN IMMEDIATE"));
        const PreferenceWrite write = store.setBool("sound_enabled", false);
        // The wait gives the store time to announce the change, which it must not do while the
        // lock is held.
        QTest::qWait(50);
        QCOMPARE(heard.keys, QStringList());
        QCOMPARE(store.getBool("sound_enabled"), std::optional<bool>(false));
        QVERIFY(other.execute("COMMIT"));
        waitForWrite(write);
        // Compared right after waitForWrite, with no separate processEvents call.
        QCOMPARE(heard.keys, QStringList({"sound_enabled"}));
    }

    // What readers see changes back when the file refuses a write: the
    // watch is told of that too.
    void toldWhenARefusedWriteIsTakenBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        { SqlitePreferencesStore(path).setString("simbrief_pilot_id", "123456"); }
        QVERIFY(SqliteFile(path).refuseValue("refused"));
        SqlitePreferencesStore store(path);
        Heard heard(store.watch("simbrief_pilot_id"));
        // The refused write raises from waitForWrite, yet the watch hears the key once, because
        // the value readers see has reverted.
        QVERIFY_THROWS_EXCEPTION(AppError, waitForWrite(store.setString("simbrief_pilot_id", "refused")));
        QCOMPARE(heard.keys, QStringList({"simbrief_pilot_id"}));
        QCOMPARE(store.getString("simbrief_pilot_id"), std::optional<QString>("123456"));
    }
};

// Runs without a GUI, but still with the event loop that the queued notices need.
QTEST_GUILESS_MAIN(PreferenceWatchTest)
#include "tst_preference_watch.moc"
