#include "core/app_error.h"
#include "core/preferences_store.h"
#include "log_capture.h"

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
            QVERIFY(store.isPersistent());
            store.setBool("night_mode", true);
            store.setString("user_data", QStringLiteral("{\"username\":\"Zoë Ångström\"}"));
            store.setStringList("downloaded_checklists", {"a320", "b738", ""});
            store.setString("gone", "x");
            store.remove("gone");
            store.setBool("night_mode", false); // overwrite keeps one row
        }
        SqlitePreferencesStore reopened(path);
        QCOMPARE(reopened.getBool("night_mode"), std::optional<bool>(false));
        QCOMPARE(reopened.getString("user_data"), std::optional<QString>("{\"username\":\"Zoë Ångström\"}"));
        QCOMPARE(reopened.getStringList("downloaded_checklists"),
                 std::optional<QStringList>({"a320", "b738", ""}));
        QVERIFY(!reopened.contains("gone"));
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
        constexpr int writes = 6000; // one page each: without folding, a log of 6000 pages
        constexpr qint64 pageBytes = 4096 + 24;
        {
            SqlitePreferencesStore store(path);
            for (int i = 0; i < writes; ++i) {
                store.setString("checklist_state_a320_before_start", QString::number(i));
                // Spaced out as a pilot's ticks are: a fold under way ends before the next write.
                QThreadPool::globalInstance()->waitForDone();
            }
            const qint64 logBytes = QFileInfo(path + "-wal").size();
            QVERIFY2(logBytes < 2000 * pageBytes, qPrintable(QString::number(logBytes)));
        }
        SqlitePreferencesStore reopened(path);
        QCOMPARE(reopened.getString("checklist_state_a320_before_start"), QString::number(writes - 1));
    }

    void changesApplyTogether() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
        {
            SqlitePreferencesStore store(path);
            store.setString("checklist_data_a320", "old");
            store.setString("checklist_time_a320", "then");
            store.apply({{"checklist_data_a320", QString("new")},
                         {"checklist_time_a320", std::nullopt},
                         {"downloaded_checklists", QStringList{"a320"}}});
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
        QCOMPARE(sqlite3_exec(db,
                              "CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'refused'"
                              " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);

        PreferenceChanges changes{{"checklist_data_a320", QString("new")},
                                  {"checklist_time_a320", std::nullopt},
                                  {"downloaded_checklists", QStringList{"a320"}}};
        changes.insert(refusedAt, {"refused", QString("x")});
        {
            SqlitePreferencesStore store(path);
            QVERIFY_THROWS_EXCEPTION(AppError, store.apply(changes));
            QCOMPARE(store.getString("checklist_data_a320"), std::optional<QString>("old"));
            QCOMPARE(store.getString("checklist_time_a320"), std::optional<QString>("then"));
            QVERIFY(!store.contains("downloaded_checklists"));
            store.setBool("night_mode", true);
        }
        SqlitePreferencesStore reopened(path);
        QCOMPARE(reopened.getString("checklist_data_a320"), std::optional<QString>("old"));
        QCOMPARE(reopened.getString("checklist_time_a320"), std::optional<QString>("then"));
        QVERIFY(!reopened.contains("downloaded_checklists"));
        QVERIFY(!reopened.contains("refused"));
        QCOMPARE(reopened.getBool("night_mode"), std::optional<bool>(true));
    }

    void typedReadOfAnotherTypeRaises() {
        MemoryPreferencesStore store;
        store.setString("night_mode", "yes");
        store.setBool("flag", true);
        QVERIFY_THROWS_EXCEPTION(AppError, store.getBool("night_mode"));
        QVERIFY_THROWS_EXCEPTION(AppError, store.getStringList("flag"));
        QVERIFY_THROWS_EXCEPTION(AppError, store.getString("flag"));
        QCOMPARE(store.getBool("absent"), std::nullopt);
        try {
            store.getBool("night_mode");
        } catch (const AppError& error) {
            QVERIFY(error.text().startsWith("Exception: "));
            QVERIFY(error.message().contains("night_mode"));
        }
    }

    void damagedFileIsLeftUntouchedAndStoreRunsInMemory() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.sqlite");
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
            QVERIFY(!store.isPersistent());
            store.setBool("night_mode", true); // kept in memory for the run
            QCOMPARE(store.getBool("night_mode"), std::optional<bool>(true));
        }
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Preferences store unavailable"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
        QVERIFY(!QFile::exists(path + "-wal"));
    }

    void unopenableLocationFallsBackToMemory() {
        QTemporaryDir dir;
        LogCapture log;
        SqlitePreferencesStore store(dir.path()); // a directory, not a file
        QVERIFY(!store.isPersistent());
        store.setStringList("k", {"v"});
        QCOMPARE(store.getStringList("k"), std::optional<QStringList>(QStringList{"v"}));
        QCOMPARE(log.lines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(PreferencesStoreTest)
#include "tst_preferences_store.moc"
