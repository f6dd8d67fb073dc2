/*
 * Tests the SQLite and in-memory preference stores: values persist across reopening, the file uses
 * a write-ahead log that stays bounded, and multi-key apply is all-or-nothing. Each write returns
 * a PreferenceWrite at once and finishes later, in the order made; waitForWrite raises AppError if
 * the file refused the write. Until then readers see the pending value, and a refusal takes it
 * back unless a later write to that key is under way. A second connection, through SqliteFile or
 * raw sqlite3, holds the write lock or makes the file refuse values. Typed reads of the wrong type
 * raise, and a damaged or unopenable file leaves the store running in memory with one log line.
 */
#include "core/app_error.h"
#include "core/preferences_store.h"
#include "log_capture.h"
#include "preference_writes.h"
#include "sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <sqlite3.h>

class PreferencesStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesSurviveReopening() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        {
            SqlitePreferencesStore store(path);
            // isPersistent is true here because the file opened; the fallback tests at the end
            // expect false.
            QVERIFY(store.isPersistent());
            store.setBool("night_mode", true);
            // Non-ASCII text must survive the round trip through the file unchanged.
            store.setString("user_data", QStringLiteral("{\"username\":\"Zoë Ångström\"}"));
            // The empty element must survive too, so a list is not stored in a form that drops
            // empty entries.
            store.setStringList("downloaded_checklists", {"a320", "b738", ""});
            store.setString("gone", "x");
            store.remove("gone");
            // Overwriting a key must replace its value rather than add a second entry.
            store.setBool("night_mode", false); // overwrite keeps one row
        }
        // A fresh store can only read what reached the file, not the memory of the store that made
        // the writes.
        SqlitePreferencesStore reopened(path);
        QCOMPARE(reopened.getBool("night_mode"), std::optional<bool>(false));
        QCOMPARE(reopened.getString("user_data"), std::optional<QString>("{\"username\":\"Zoë Ångström\"}"));
        QCOMPARE(reopened.getStringList("downloaded_checklists"),
                 std::optional<QStringList>({"a320", "b738", ""}));
        QVERIFY(!reopened.contains("gone"));
        // keys() has no promised order, so it is sorted before the comparison.
        QStringList keys = reopened.keys();
        keys.sort();
        QCOMPARE(keys, QStringList({"downloaded_checklists", "night_mode", "user_data"}));
    }

    void fileUsesWriteAheadLog() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        { SqlitePreferencesStore store(path); }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                 QByteArray("wal"));
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    // Writes only append to the write-ahead log; the log is folded back into
    // the file in the background and so stays bounded, however many writes.
    void writeAheadLogStaysBounded() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        // The limit below, 2000 * pageBytes, allows a third of the 6000 pages an unfolded log
        // would reach; writing the same key each time keeps the data itself small.
        constexpr int writes = 6000; // one page each: without folding, a log of 6000 pages
        constexpr qint64 pageBytes = 4096 + 24;
        {
            SqlitePreferencesStore store(path);
            for (int i = 0; i < writes; ++i) {
                // Each write is awaited, so the next one starts only after the previous one has
                // committed.
                waitForWrite(store.setString("checklist_state_a320_before_start", QString::number(i)));
                // Spaced out as a pilot's ticks are: a fold under way ends before the next write.
                QThreadPool::globalInstance()->waitForDone();
            }
            // Measured while the store is still open, so any shrinking of the log when the store
            // closes cannot help the check pass.
            const qint64 logBytes = QFileInfo(path + "-wal").size();
            QVERIFY2(logBytes < 2000 * pageBytes, qPrintable(QString::number(logBytes)));
        }
        SqlitePreferencesStore reopened(path);
        // The last value written, writes - 1 = 5999, must have survived the folding.
        QCOMPARE(reopened.getString("checklist_state_a320_before_start"), QString::number(writes - 1));
    }

    void changesApplyTogether() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        {
            SqlitePreferencesStore store(path);
            store.setString("checklist_data_a320", "old");
            store.setString("checklist_time_a320", "then");
            // A nullopt change removes its key, while QString and QStringList values set theirs.
            store.apply({{"checklist_data_a320", QString("new")},
                         {"checklist_time_a320", std::nullopt},
                         {"downloaded_checklists", QStringList{"a320"}}});
            // Checked before the store closes: applied changes are visible to readers at once.
            QCOMPARE(store.getString("checklist_data_a320"), std::optional<QString>("new"));
            QVERIFY(!store.contains("checklist_time_a320"));
        }
        SqlitePreferencesStore reopened(path);
        QCOMPARE(reopened.getString("checklist_data_a320"), std::optional<QString>("new"));
        QVERIFY(!reopened.contains("checklist_time_a320"));
        QCOMPARE(reopened.getStringList("downloaded_checklists"),
                 std::optional<QStringList>(QStringList{"a320"}));
    }

    // The file refuses one of the changes, as a full disk would: none of them
    // stays, in memory or in the file, and the next write goes through.
    void refusedChangeLeavesNoneApplied_data() {
        QTest::addColumn<int>("refusedAt");
        QTest::newRow("first") << 0;
        QTest::newRow("between") << 1;
        QTest::newRow("last") << 2;
    }

    void refusedChangeLeavesNoneApplied() {
        QFETCH(int, refusedAt);
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        {
            SqlitePreferencesStore store(path);
            store.setString("checklist_data_a320", "old");
            store.setString("checklist_time_a320", "then");
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // The trigger aborts any insert whose key is 'refused' with a disk-full message, so the
        // failure happens inside the store's own transaction.
        QCOMPARE(sqlite3_exec(db,
                              "CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'refused'"
                              " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);

        PreferenceChanges changes{{"checklist_data_a320", QString("new")},
                                  {"checklist_time_a320", std::nullopt},
                                  {"downloaded_checklists", QStringList{"a320"}}};
        // Puts the refused change at position refusedAt among the three others.
        changes.insert(refusedAt, {"refused", QString("x")});
        {
            SqlitePreferencesStore store(path);
            // apply returns at once; the file's refusal arrives later through the returned
            // PreferenceWrite.
            const PreferenceWrite refused = store.apply(changes);
            // Readers see the changes until the file has refused them.
            QCOMPARE(store.getString("checklist_data_a320"), std::optional<QString>("new"));
            QVERIFY(!store.contains("checklist_time_a320"));
            QVERIFY_THROWS_EXCEPTION(AppError, waitForWrite(refused));
            // After the refusal the in-memory view reverts all of the changes, not just the
            // refused key.
            QCOMPARE(store.getString("checklist_data_a320"), std::optional<QString>("old"));
            QCOMPARE(store.getString("checklist_time_a320"), std::optional<QString>("then"));
            QVERIFY(!store.contains("downloaded_checklists"));
            // A write after the refusal must still reach the file, as the reopened store confirms.
            store.setBool("night_mode", true);
        }
        SqlitePreferencesStore reopened(path);
        QCOMPARE(reopened.getString("checklist_data_a320"), std::optional<QString>("old"));
        QCOMPARE(reopened.getString("checklist_time_a320"), std::optional<QString>("then"));
        QVERIFY(!reopened.contains("downloaded_checklists"));
        QVERIFY(!reopened.contains("refused"));
        QCOMPARE(reopened.getBool("night_mode"), std::optional<bool>(true));
    }

    // Another connection holds the file's write lock: the write returns at
    // once, readers see it, and it finishes once the file has it.
    void writeDoesNotWaitForTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        SqlitePreferencesStore store(path);
        SqliteFile other(path);
        // The second connection holds the write lock for the rest of the test until COMMIT,
        // keeping the store's commit pending.
        QVERIFY(other.execute("BEGIN IMMEDIATE"));
        const PreferenceWrite write = store.setString("checklist_state_a320_before_start", "ticked");
        QVERIFY(!write.isFinished());
        QCOMPARE(store.getString("checklist_state_a320_before_start"), std::optional<QString>("ticked"));
        // The other connection reads only committed data, so the pending write is not visible to
        // it yet.
        QCOMPARE(other.committed("checklist_state_a320_before_start"), std::nullopt);
        QVERIFY(other.execute("COMMIT"));
        waitForWrite(write);
        QCOMPARE(other.committed("checklist_state_a320_before_start"), std::optional<QString>("ticked"));
    }

    // Each write finishes after the ones made before it, once the file holds it.
    void writesFinishInTheOrderMadeOnceCommitted() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        SqlitePreferencesStore store(path);
        SqliteFile other(path);
        QList<int> finished;
        QStringList missing;
        for (int i = 0; i < 30; ++i) {
            const QString key = "key_" + QString::number(i);
            const QString text = "value " + QString::number(i);
            // The callback receives a failure message or nullopt, and asks the other connection
            // whether the key is already committed at the moment its write finishes.
            store.setString(key, text).onFinished([&, i, key, text](const std::optional<QString>& failure) {
                finished.append(i);
                if (failure || other.committed(key) != text)
                    missing.append(key);
            });
            // A write to "last" between the numbered writes; the numbered writes must still finish
            // in the order they were made.
            store.setString("last", text);
        }
        // whenWritten covers all 60 writes made in the loop.
        waitForWrite(store.whenWritten());
        QList<int> expected;
        for (int i = 0; i < 30; ++i)
            expected.append(i);
        QCOMPARE(finished, expected);
        QCOMPARE(missing, QStringList());
        // "last" holds the value from the final loop pass, i = 29.
        QCOMPARE(other.committed("last"), std::optional<QString>("value 29"));
    }

    // One key, stored as "old", then written with each value in turn; the file
    // refuses the value "refused". Each refused write raises; readers end up
    // with what the file holds.
    void refusedWriteIsTakenBackUnlessALaterOneIsUnderWay_data() {
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("held");
        QTest::newRow("refused") << QStringList{"refused"} << "old";
        // The refusal is not taken back because a later write to the key is under way, so "later"
        // stays.
        QTest::newRow("refused, then stored") << QStringList{"refused", "later"} << "later";
        // The refusal reverts to "fine", the value the file already holds.
        QTest::newRow("stored, then refused") << QStringList{"fine", "refused"} << "fine";
        QTest::newRow("refused twice") << QStringList{"refused", "refused"} << "old";
        QTest::newRow("stored, refused, stored") << QStringList{"fine", "refused", "last"} << "last";
    }

    void refusedWriteIsTakenBackUnlessALaterOneIsUnderWay() {
        QFETCH(QStringList, written);
        QFETCH(QString, held);
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        { SqlitePreferencesStore(path).setString("checklist_note_a320_1", "old"); }
        QVERIFY(SqliteFile(path).refuseValue("refused"));
        {
            SqlitePreferencesStore store(path);
            QList<PreferenceWrite> writes;
            for (const QString& text : written)
                writes.append(store.setString("checklist_note_a320_1", text));
            // Before any outcome, readers see the last value written, even one the file will
            // refuse.
            QCOMPARE(store.getString("checklist_note_a320_1"), std::optional<QString>(written.last()));
            for (qsizetype i = 0; i < written.size(); ++i) {
                bool raised = false;
                try {
                    // Writes are awaited in the order made, and only the ones whose text is
                    // "refused" raise.
                    waitForWrite(writes[i]);
                } catch (const AppError& error) {
                    raised = true;
                    QVERIFY2(error.message().contains("disk is full"), qPrintable(error.message()));
                }
                QCOMPARE(raised, written[i] == "refused");
            }
            // Once all writes have finished, memory matches the file, which a fresh store then
            // confirms.
            QCOMPARE(store.getString("checklist_note_a320_1"), std::optional<QString>(held));
        }
        QCOMPARE(SqlitePreferencesStore(path).getString("checklist_note_a320_1"),
                 std::optional<QString>(held));
    }

    // A refused write nobody waits for is not lost silently.
    void refusedWriteNobodyAwaitsIsLogged() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        { SqlitePreferencesStore store(path); }
        QVERIFY(SqliteFile(path).refuseValue("refused"));
        LogCapture log;
        SqlitePreferencesStore store(path);
        // The returned PreferenceWrite is dropped, so nobody waits for this write.
        store.setString("simbrief_pilot_id", "refused");
        waitForWrite(store.whenWritten());
        // The refusal is logged exactly once, with the file's message in it.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().contains("disk is full"), qPrintable(log.lines().first()));
    }

    // Finishes after every earlier write, refused ones included, and never raises.
    void whenWrittenFollowsEveryEarlierWrite() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        { SqlitePreferencesStore store(path); }
        QVERIFY(SqliteFile(path).refuseValue("refused"));
        LogCapture log;
        SqlitePreferencesStore store(path);
        // With no writes made yet, whenWritten is already finished.
        QVERIFY(store.whenWritten().isFinished());
        // A plain write, a refused one, and an apply that also removes a key.
        QList<PreferenceWrite> earlier{store.setString("a", "1"), store.setString("b", "refused"),
                                       store.apply({{"c", QString("2")}, {"a", std::nullopt}})};
        const PreferenceWrite all = store.whenWritten();
        QVERIFY(!all.isFinished());
        bool earlierFinishedFirst = false;
        all.onFinished([&](const std::optional<QString>& failure) {
            // failure must be nullopt even though one earlier write was refused, and each earlier
            // write must already be finished when this callback runs.
            earlierFinishedFirst = !failure;
            for (const PreferenceWrite& write : earlier)
                earlierFinishedFirst = earlierFinishedFirst && write.isFinished();
        });
        waitForWrite(all);
        QVERIFY(earlierFinishedFirst);
    }

    void typedReadOfAnotherTypeRaises() {
        MemoryPreferencesStore store;
        store.setString("night_mode", "yes");
        store.setBool("flag", true);
        // A value stored as a string and read as a bool raises, while an absent key yields nullopt
        // without raising.
        QVERIFY_THROWS_EXCEPTION(AppError, store.getBool("night_mode"));
        QVERIFY_THROWS_EXCEPTION(AppError, store.getStringList("flag"));
        QVERIFY_THROWS_EXCEPTION(AppError, store.getString("flag"));
        QCOMPARE(store.getBool("absent"), std::nullopt);
        try {
            store.getBool("night_mode");
        } catch (const AppError& error) {
            // text() carries the "Exception: " prefix, while message() names the offending key.
            QVERIFY(error.text().startsWith("Exception: "));
            QVERIFY(error.message().contains("night_mode"));
        }
    }

    void damagedFileIsLeftUntouchedAndStoreRunsInMemory() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        // Fills a page of bytes that is not a valid database file.
        QByteArray garbage(4096, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919) % 251);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        LogCapture log;
        {
            SqlitePreferencesStore store(path);
            // Opening failed, so the store is not persistent.
            QVERIFY(!store.isPersistent());
            store.setBool("night_mode", true); // kept in memory for the run
            QCOMPARE(store.getBool("night_mode"), std::optional<bool>(true));
        }
        // The single log line is checked after the store is destroyed.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Preferences store unavailable"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Unchanged bytes and no -wal file show the store never wrote to the damaged file.
        QCOMPARE(file.readAll(), garbage);
        QVERIFY(!QFile::exists(path + "-wal"));
    }

    void unopenableLocationFallsBackToMemory() {
        QTemporaryDir dir;
        LogCapture log;
        // A directory path makes opening fail, so the store falls back to memory.
        SqlitePreferencesStore store(dir.path()); // a directory, not a file
        QVERIFY(!store.isPersistent());
        // Without a file, a write is already finished when it returns.
        QVERIFY(store.setStringList("k", {"v"}).isFinished());
        QCOMPARE(store.getStringList("k"), std::optional<QStringList>(QStringList{"v"}));
        QCOMPARE(log.lines().size(), 1);
    }
};

// Runs without a GUI, but still with an event loop.
QTEST_GUILESS_MAIN(PreferencesStoreTest)
#include "tst_preferences_store.moc"
