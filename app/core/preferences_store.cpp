/*
 * Three preference stores over PreferenceValue. The base class gives typed getters, an apply that
 * undoes a half-done batch, and watches told now or through a queued call. MemoryPreferencesStore
 * keeps values in a map; each write is done at once and announced later. SqlitePreferencesStore
 * loads the table into that map on opening, shows each write in memory at once while a
 * PreferencesWriter stores it, and in landed, posted back in queue order, keeps or takes back each
 * value, announces it and finishes the write. If the file cannot be opened it runs from memory
 * alone.
 */
#include "core/preferences_store.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/preference_watch.h"
#include "core/preferences_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

namespace {

// Message example: preference "units" is a text, not a boolean; [[noreturn]] lets the getters end
// without a return.
[[noreturn]] void wrongType(const QString& key, const char* expected, const PreferenceValue& found) {
    throw AppError(QStringLiteral("TypeError: preference \"%1\" is %2, not %3")
                       .arg(key, preferencecodec::typeLabel(found), QString::fromUtf8(expected)));
}

// Keys in first-seen order with repeats dropped, so each is announced once.
QStringList keysOf(const PreferenceChanges& changes) {
    QStringList keys;
    for (const auto& change : changes)
        keys.append(change.first);
    keys.removeDuplicates();
    return keys;
}

} // namespace

PreferencesStore::PreferencesStore() : m_watches(std::make_unique<PreferenceWatches>()) {}

PreferencesStore::~PreferencesStore() = default;

// An absent key gives nullopt; a value of another type raises rather than giving nothing.
std::optional<bool> PreferencesStore::getBool(const QString& key) const {
    auto stored = value(key);
    if (!stored)
        return std::nullopt;
    if (auto* flag = std::get_if<bool>(&*stored))
        return *flag;
    wrongType(key, "a boolean", *stored);
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    auto stored = value(key);
    if (!stored)
        return std::nullopt;
    if (auto* text = std::get_if<QString>(&*stored))
        return *text;
    wrongType(key, "a text", *stored);
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const {
    auto stored = value(key);
    if (!stored)
        return std::nullopt;
    if (auto* list = std::get_if<QStringList>(&*stored))
        return *list;
    wrongType(key, "a list of texts", *stored);
}

// Previous values are read before any write so that a put throwing halfway can be undone: the puts
// that succeeded are put back in reverse order, a key that had none being removed again. Example:
// changes a, b, c with c throwing leave two writes, so b then a are restored. Undo failures are
// only logged, and the first exception is rethrown.
PreferenceWrite PreferencesStore::apply(const PreferenceChanges& changes) {
    QList<std::optional<PreferenceValue>> previous;
    for (const auto& change : changes)
        previous.append(value(change.first));
    QList<PreferenceWrite> writes;
    const auto put = [this](const QString& key, const std::optional<PreferenceValue>& value) {
        return value ? setValue(key, *value) : remove(key);
    };
    try {
        for (const auto& [key, value] : changes)
            writes.append(put(key, value));
    } catch (const std::exception&) {
        for (qsizetype i = writes.size() - 1; i >= 0; --i) {
            try {
                put(changes[i].first, previous[i]);
            } catch (const std::exception& error) {
                DebugLog::write("Error undoing a partial preferences write: " + errorText(error));
            }
        }
        throw;
    }
    return PreferenceWrite::all(writes);
}

PreferenceWatch* PreferencesStore::watch(const QString& key) {
    return m_watches->forKey(key);
}

PreferenceWatch* PreferencesStore::watchPrefix(const QString& prefix) {
    return m_watches->forPrefix(prefix);
}

void PreferencesStore::announce(const QStringList& keys) {
    m_watches->announce(keys);
}

// Queued on the watches object, so receivers hear after the current call returns, and a store
// destroyed meanwhile tells nobody.
void PreferencesStore::announceLater(const QStringList& keys) {
    PreferenceWatches* watches = m_watches.get();
    QMetaObject::invokeMethod(
        watches, [watches, keys] { watches->announce(keys); }, Qt::QueuedConnection);
}

QObject& PreferencesStore::context() {
    return *m_watches;
}

std::optional<PreferenceValue> MemoryPreferencesStore::value(const QString& key) const {
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QStringList MemoryPreferencesStore::keys() const {
    return m_values.keys();
}

void MemoryPreferencesStore::put(const QString& key, const std::optional<PreferenceValue>& value) {
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
}

// Readers see the new value at once; watchers hear only on a later pass of the event loop.
PreferenceWrite MemoryPreferencesStore::setValue(const QString& key, const PreferenceValue& value) {
    put(key, value);
    announceLater({key});
    return PreferenceWrite::done();
}

PreferenceWrite MemoryPreferencesStore::remove(const QString& key) {
    put(key, std::nullopt);
    announceLater({key});
    return PreferenceWrite::done();
}

// When open fails m_writer stays empty, and write() then keeps every change in memory only.
SqlitePreferencesStore::SqlitePreferencesStore(const QString& filePath) {
    if (sqlite3* db = open(filePath)) {
        // Hands its result back to this thread, where the waiters are.
        const auto landedThere = [this](const std::optional<QString>& failure) {
            QMetaObject::invokeMethod(
                &context(), [this, failure] { landed(failure); }, Qt::QueuedConnection);
        };
        m_writer = std::make_unique<PreferencesWriter>(db, filePath.toUtf8(), landedThere);
    }
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    // Before the context goes, which drops the results it has not handed on.
    m_writer.reset();
}

QString SqlitePreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/preferences.sqlite";
}

sqlite3* SqlitePreferencesStore::open(const QString& filePath) {
    // Creates the parent folder, which opening with SQLITE_OPEN_CREATE does not do.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    sqlite3* db = nullptr;
    QString failure;
    const QByteArray path = filePath.toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        failure = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    } else {
        // A lock held by another connection is waited on for up to two seconds before a statement
        // fails as busy.
        sqlite3_busy_timeout(db, 2000);
        // The header is read (and a damaged file refused) before anything is written.
        // In WAL mode, synchronous=NORMAL syncs at checkpoints only, not on every
        // commit: a killed process still loses nothing (the commit is in the
        // log the moment it returns) and the file stays consistent; only a
        // power cut may lose the last few writes.
        const char* setup = "PRAGMA schema_version;"
                            "PRAGMA journal_mode=WAL;"
                            "PRAGMA synchronous=NORMAL;"
                            "CREATE TABLE IF NOT EXISTS preferences ("
                            " key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL);";
        char* message = nullptr;
        if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
            failure = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
            sqlite3_free(message);
        }
    }
    if (failure.isEmpty()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM preferences", -1, &statement, nullptr) ==
            SQLITE_OK) {
            int step;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
                auto column = [&](int i) {
                    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                             sqlite3_column_bytes(statement, i));
                };
                // Rows whose tag or text will not decode are skipped, not counted as a failure.
                if (auto decoded = preferencecodec::decode(column(1), column(2)))
                    put(column(0), *decoded);
            }
            // The loop ending on anything but SQLITE_DONE means the read broke off.
            if (step != SQLITE_DONE)
                failure = QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            failure = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
    }
    // Any failure closes the handle and drops the rows already loaded, so the run starts from an
    // empty memory store rather than a partial one.
    if (!failure.isEmpty()) {
        if (db)
            sqlite3_close(db);
        for (const QString& key : keys())
            put(key, std::nullopt);
        DebugLog::write("Preferences store unavailable, keeping settings in memory for this run: " + failure);
        return nullptr;
    }
    return db;
}

PreferenceWrite SqlitePreferencesStore::setValue(const QString& key, const PreferenceValue& value) {
    return write({{key, value}});
}

PreferenceWrite SqlitePreferencesStore::remove(const QString& key) {
    return write({{key, std::nullopt}});
}

// Overrides the base apply: the whole batch becomes one queued write, with no put-by-put undo.
PreferenceWrite SqlitePreferencesStore::apply(const PreferenceChanges& changes) {
    return write(changes);
}

// The follower rides on the newest write and finishes without failure even when that write is
// refused.
PreferenceWrite SqlitePreferencesStore::whenWritten() {
    if (m_underWay.empty())
        return PreferenceWrite::done();
    // Writes land in order: once the last one has, all have.
    PreferenceWrite::Promise follower;
    m_underWay.back().followers.append(follower);
    return follower.write();
}

// Without a writer, changes land in memory at once and are announced later, as in the memory
// store.
PreferenceWrite SqlitePreferencesStore::write(const PreferenceChanges& changes) {
    if (!m_writer) {
        for (const auto& [key, value] : changes)
            put(key, value);
        announceLater(keysOf(changes));
        return PreferenceWrite::done();
    }
    for (const auto& [key, value] : changes) {
        Unstored& unstored = m_unstored[key];
        // A key's first pending write remembers the value last known stored, the memory value
        // before this change; later ones only count. Example: stored "a", then writes "b" and "c",
        // give writes 2 and value "a".
        if (unstored.writes++ == 0)
            unstored.value = MemoryPreferencesStore::value(key);
        put(key, value);
    }
    // Readers already see the change through put; watchers wait for landed.
    m_underWay.push_back({changes, {}, {}});
    m_writer->queue(changes);
    return m_underWay.back().promise.write();
}

void SqlitePreferencesStore::landed(const std::optional<QString>& failure) {
    // Writes land in queue order, so the front entry is the one this result is for; each of its
    // keys has an m_unstored entry made in write().
    UnderWay write = std::move(m_underWay.front());
    m_underWay.pop_front();
    QStringList changed;
    for (const auto& [key, value] : write.changes) {
        auto unstored = m_unstored.find(key);
        if (!failure) {
            // Stored: this becomes the value the file holds, and it is announced.
            unstored->value = value;
            changed.append(key);
        }
        // Continuing the example, a refused "b" leaves writes at 1 and memory on "c"; a refused
        // "c" then puts "a" back and announces it.
        if (--unstored->writes == 0) {
            // Refused, and no later write of the key is under way: readers see
            // again what the file holds.
            if (failure) {
                put(key, unstored->value);
                changed.append(key);
            }
            m_unstored.erase(unstored);
        }
    }
    changed.removeDuplicates();
    announce(changed);
    // finish answers false when nobody waited, and only then is a failure logged here.
    if (!write.promise.finish(failure) && failure)
        DebugLog::write("Error writing preferences: " + *failure);
    // Followers finish without failure: they wait for writes to land, not to succeed.
    for (PreferenceWrite::Promise& follower : write.followers)
        follower.finish(std::nullopt);
}
