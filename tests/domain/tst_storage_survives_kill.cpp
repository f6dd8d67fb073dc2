// Nothing the app reported stored may be lost when the process is killed: the
// test starts itself as a child that writes, over one SQLite preferences file
// and through the services the app uses, checklist ticks, a note, a downloaded
// checklist and a setting, round after round, and prints the serial number of
// each write once the call has returned. The child is killed with SIGKILL at a
// random moment, again and again over the same file; after every kill the file
// must pass SQLite's own integrity check and hold exactly the writes reported
// done (plus at most the one that was under way).
//
// Every write is a function of its serial number, so the parent knows what the
// store must hold without asking the child.
//
// A setting is toggled at once and stored on the store's writer thread: the
// child reports it done once the store says every write made so far is in
// the file.

#include "core/clock.h"
#include "core/debug_log.h"
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/checklist_state_service.h"
#include "data/services/download_manager.h"
#include "data/services/notes_service.h"
#include "killed_child.h"
#include "preference_writes.h"
#include "providers/settings_provider.h"
#include "wait_for.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrlQuery>
#include <array>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QByteArray childFlag = "--storage-child";
const QByteArray readyLine = "WRITING";
const QString defaultServer = "http://127.0.0.1:8787/checklists";
const QString tickedChecklist = "a320_before_start";
constexpr int tickableItems = 16;
const QStringList noteIds{"1765000000001", "1765000000002", "1765000000003"};
const QStringList aircraftIds{"a320", "a339", "b738"};

constexpr int kills = 240;
// Each child is killed once it has reported 0 to 11 writes (in turn), after a
// random delay of up to two writes' time: the kill lands anywhere in a write,
// on a fast machine as on a slow one.
constexpr int mostWritesBeforeKill = 11;

enum class WriteKind { tick, note, download, setting };
constexpr int writeKinds = 4;

WriteKind kindOf(int serial) {
    return WriteKind((serial - 1) % writeKinds);
}

// How many writes of its kind a write is (1 for the first).
int roundOf(int serial) {
    return (serial - 1) / writeKinds + 1;
}

QStringList tickedItems(int round) {
    QStringList items;
    for (int bit = 0; bit < tickableItems; ++bit)
        if (round & (1 << bit))
            items.append("before_start_" + QString::number(bit + 1));
    return items;
}

QString noteIdOf(int round) {
    return noteIds[round % noteIds.size()];
}

QString noteTextOf(int round) {
    return QString::fromUtf8("QNH 1013, revision %1 ✈").arg(round);
}

QString aircraftOf(int round) {
    return aircraftIds[round % aircraftIds.size()];
}

// Odd rounds toggle one of the five flags, even ones set the server address.
bool togglesFlag(int round) {
    return round % 2 == 1;
}

int flagOf(int round) {
    return (round / 2) % 5;
}

QString serverOf(int round) {
    return "http://127.0.0.1:" + QString::number(1024 + round % 60000) + "/checklists";
}

// What the store holds, as the app reads it back.
struct Snapshot {
    QSet<QString> ticks;
    QHash<QString, QString> notes;       // id to text
    QStringList downloaded;              // in the listed order
    QHash<QString, QString> fileVersion; // version inside the stored file
    QHash<QString, QString> keyVersion;  // version stored beside it
    std::array<bool, 5> flags{true, true, false, true, true};
    QString server = defaultServer;

    bool operator==(const Snapshot&) const = default;

    QString describe() const {
        QStringList parts;
        QStringList tickList(ticks.cbegin(), ticks.cend());
        tickList.sort();
        parts << "ticks [" + tickList.join(',') + "]";
        for (const QString& id : noteIds)
            parts << "note " + id + " \"" + notes.value(id, "-") + "\"";
        parts << "listed [" + downloaded.join(',') + "]";
        for (const QString& id : aircraftIds)
            parts << id + " file " + fileVersion.value(id, "-") + " key " + keyVersion.value(id, "-");
        QString flagText;
        for (bool flag : flags)
            flagText += flag ? '1' : '0';
        parts << "flags " + flagText << "server " + server;
        return parts.join("; ");
    }
};

// The store after `serial` has been written on top of `before`.
Snapshot afterWrite(Snapshot snapshot, int serial) {
    const int round = roundOf(serial);
    switch (kindOf(serial)) {
    case WriteKind::tick: {
        const QStringList items = tickedItems(round);
        snapshot.ticks = QSet<QString>(items.cbegin(), items.cend());
        break;
    }
    case WriteKind::note:
        snapshot.notes.insert(noteIdOf(round), noteTextOf(round));
        break;
    case WriteKind::download: {
        const QString id = aircraftOf(round);
        if (!snapshot.downloaded.contains(id))
            snapshot.downloaded.append(id);
        snapshot.fileVersion.insert(id, QString::number(round));
        snapshot.keyVersion.insert(id, QString::number(round));
        break;
    }
    case WriteKind::setting:
        if (togglesFlag(round))
            snapshot.flags[flagOf(round)] = !snapshot.flags[flagOf(round)];
        else
            snapshot.server = serverOf(round);
        break;
    }
    return snapshot;
}

// The checklist server: each sample file, with the version the address asks for.
class CannedChecklistServer : public HttpClient {
public:
    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        QFile file(QStringLiteral(AVILUNE_SAMPLE_CHECKLISTS "/") + request.url.fileName());
        HttpResponse response;
        if (!file.open(QIODevice::ReadOnly)) {
            response.statusCode = 404;
            co_return response;
        }
        QByteArray text = file.readAll();
        const QByteArray version = QUrlQuery(request.url).queryItemValue("version").toUtf8();
        text.replace("\"version\": \"1.0\"", "\"version\": \"" + version + "\"");
        response.statusCode = 200;
        response.rawBody = text;
        response.body = QString::fromUtf8(text);
        co_return response;
    }
};

// The app's services over one store, as the app wires them.
struct Services {
    explicit Services(PreferencesStore& store)
        : store(store), ticks(store), notes(store), downloads(http, store, clock, defaultServer),
          settings(store) {
        settings.init();
        runTask(downloads.init());
    }

    PreferencesStore& store;
    CannedChecklistServer http;
    SystemClock clock;
    ChecklistStateService ticks;
    NotesService notes;
    DownloadManager downloads;
    SettingsProvider settings;
};

void write(Services& services, int serial) {
    const int round = roundOf(serial);
    switch (kindOf(serial)) {
    case WriteKind::tick:
        runTask(services.ticks.saveChecklistState(tickedChecklist, tickedItems(round)));
        break;
    case WriteKind::note: {
        PilotNote note;
        note.id = noteIdOf(round);
        note.title = "Departure " + note.id.right(1);
        note.content = noteTextOf(round);
        note.createdAt = LocalTimestamp::fromLocal(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        note.modifiedAt = LocalTimestamp::fromLocal(note.createdAt.local.addSecs(round));
        runTask(services.notes.saveNote(note));
        break;
    }
    case WriteKind::download: {
        const QString id = aircraftOf(round);
        const QString url = defaultServer + "/" + id + ".json?version=" + QString::number(round);
        runTask(services.downloads.downloadChecklist(id, url));
        break;
    }
    case WriteKind::setting:
        if (!togglesFlag(round)) {
            runTask(services.downloads.setServerUrl(serverOf(round)));
            break;
        }
        switch (flagOf(round)) {
        case 0:
            services.settings.toggleSound();
            break;
        case 1:
            services.settings.toggleHaptic();
            break;
        case 2:
            services.settings.toggleNightMode();
            break;
        case 3:
            services.settings.toggleChallengeResponseMode();
            break;
        default:
            services.settings.toggleSkipWarning();
            break;
        }
        waitForWrite(services.store.whenWritten());
        break;
    }
}

Snapshot readBack(PreferencesStore& store) {
    Services services(store);
    Snapshot snapshot;
    snapshot.ticks = runTask(services.ticks.loadChecklistState(tickedChecklist));
    for (const PilotNote& note : runTask(services.notes.getAllNotes()))
        snapshot.notes.insert(note.id, note.content);
    snapshot.downloaded = runTask(services.downloads.getDownloadedChecklists());
    for (const QString& id : aircraftIds) {
        if (const auto file = runTask(services.downloads.loadLocalChecklist(id)))
            snapshot.fileVersion.insert(id, file->version);
        if (const auto version = runTask(services.downloads.getLocalVersion(id)))
            snapshot.keyVersion.insert(id, *version);
    }
    snapshot.flags = {services.settings.soundEnabled(), services.settings.hapticEnabled(),
                      services.settings.nightMode(), services.settings.challengeResponseMode(),
                      services.settings.skipWarning()};
    snapshot.server = services.downloads.serverUrl();
    return snapshot;
}

// SQLite's own check of the file, as a fresh process finds it.
QString integrityCheck(const QString& path) {
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = "cannot open: " + QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
            result = QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            QStringList lines;
            int step;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW)
                lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            if (step != SQLITE_DONE)
                lines << QString::fromUtf8(sqlite3_errmsg(db));
            result = lines.join('\n');
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// Returns only when a write raised: the services report failures to their
// callers that way, and the parent then finds the child ended on its own.
int writeUntilKilled(Services& services, int firstSerial) {
    std::printf("%s\n", readyLine.constData());
    std::fflush(stdout);
    for (int serial = firstSerial;; ++serial) {
        try {
            write(services, serial);
        } catch (const std::exception& error) {
            std::printf("write %d failed: %s\n", serial, error.what());
            return 2;
        }
        std::printf("%d\n", serial);
        std::fflush(stdout);
    }
}

// Routine lines would flood the test's output; failures still show.
void logFailuresOnly() {
    DebugLog::setSink([](const QString& line) {
        if (line.contains("Error") || line.contains("unavailable"))
            std::fprintf(stderr, "%s\n", qPrintable(line));
    });
}

int runChild(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    logFailuresOnly();
    SqlitePreferencesStore store(QString::fromUtf8(argv[2]));
    if (!store.isPersistent()) {
        std::printf("preferences file unusable\n");
        return 2;
    }
    Services services(store);
    return writeUntilKilled(services, QByteArray(argv[3]).toInt());
}

// The serial of the last complete line the child printed; `before` when none.
int lastReported(const QByteArray& output, int before) {
    int last = before;
    const QList<QByteArray> lines = output.split('\n');
    // The text after the last newline is a line not yet complete.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        bool isNumber = false;
        const int serial = lines[i].trimmed().toInt(&isNumber);
        if (isNumber)
            last = serial;
    }
    return last;
}

// Reads what the child prints until it has reported `serial` (the child began
// after `before`); false when it stopped printing first.
bool waitForReport(QProcess& child, int before, int serial, QByteArray& output) {
    for (;;) {
        output += child.readAllStandardOutput();
        if (lastReported(output, before) >= serial)
            return true;
        if (!child.waitForReadyRead(60000))
            return false;
    }
}

} // namespace

class StorageSurvivesKillTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyReportedWriteSurvivesKills() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("preferences.sqlite");
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("kill delays from seed %u", seed);

        QElapsedTimer elapsed;
        elapsed.start();
        Snapshot stored;                 // what the file holds after `committed`
        int committed = 0;               // the last write the file holds
        qint64 writeMicroseconds = 1000; // the pace of the last child's writes
        for (int kill = 1; kill <= kills; ++kill) {
            const int writesBeforeKill = (kill - 1) % (mostWritesBeforeKill + 1);
            QProcess child;
            QCOMPARE(KilledChild::startAndReadLine(
                         child, {QString::fromUtf8(childFlag), path, QString::number(committed + 1)}),
                     readyLine);
            QElapsedTimer writing;
            writing.start();
            QByteArray output;
            QVERIFY2(waitForReport(child, committed, committed + writesBeforeKill, output),
                     "the child stopped writing: " + output.right(200));
            if (writesBeforeKill > 0)
                writeMicroseconds = writing.nsecsElapsed() / 1000 / writesBeforeKill;
            const int delay = random.bounded(int(2 * writeMicroseconds) + 1);
            QThread::usleep(delay);
            const bool killed = KilledChild::kill(child);
            output += child.readAllStandardOutput();
            QVERIFY2(killed, "the child ended before it was killed: " + output.right(200));
            const int reported = lastReported(output, committed);

            // Checked on a copy: the next child finds the files as the kill left them,
            // write-ahead log and all, as the app would after a crash.
            QTemporaryDir copy;
            QVERIFY(copy.isValid());
            const QString copyPath = copy.filePath("preferences.sqlite");
            for (const char* suffix : {"", "-wal", "-shm"})
                QVERIFY(!QFile::exists(path + suffix) || QFile::copy(path + suffix, copyPath + suffix));
            QCOMPARE(integrityCheck(copyPath), QString("ok"));
            SqlitePreferencesStore reopened(copyPath);
            QVERIFY(reopened.isPersistent());
            const Snapshot found = readBack(reopened);

            for (int serial = committed + 1; serial <= reported; ++serial)
                stored = afterWrite(stored, serial);
            const Snapshot underWay = afterWrite(stored, reported + 1);
            const QString context =
                QString("kill %1 after %2 us, last write reported %3").arg(kill).arg(delay).arg(reported);
            if (found == underWay) {
                stored = underWay;
                committed = reported + 1;
            } else {
                if (found != stored)
                    qWarning("expected: %s\nor:       %s\nfound:    %s", qPrintable(stored.describe()),
                             qPrintable(underWay.describe()), qPrintable(found.describe()));
                QVERIFY2(found == stored, qPrintable(context));
                committed = reported;
            }
        }
        // Writes of each kind the file was found holding, each checked after every later kill.
        std::array<int, writeKinds> checked{};
        for (int kind = 0; kind < writeKinds; ++kind)
            checked[kind] = committed > kind ? (committed - 1 - kind) / writeKinds + 1 : 0;
        qInfo("%d kills in %lld ms; writes checked: %d ticks, %d notes, %d downloads, %d settings", kills,
              static_cast<long long>(elapsed.elapsed()), checked[0], checked[1], checked[2], checked[3]);
        // Kills that always landed before the first write would prove nothing.
        for (int count : checked)
            QVERIFY2(count >= kills, "too few writes of one kind were made before the kills");
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == childFlag)
        return runChild(argc, argv);
    QCoreApplication application(argc, argv);
    logFailuresOnly();
    StorageSurvivesKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storage_survives_kill.moc"
