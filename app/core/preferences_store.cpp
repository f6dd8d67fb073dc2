#include "core/preferences_store.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/json.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>
#include <memory>
#include <sqlite3.h>

namespace {

// The write-ahead log is folded back into the file once it holds this many
// pages (SQLite's own default).
constexpr int logPagesBeforeCheckpoint = 1000;

// Copies the log's pages into the file through a connection of its own, with
// the disk syncs this takes; writers go on meanwhile. The next write starts
// the log over once all of it is in the file, so a few rounds catch up with
// pages written during the first.
void checkpoint(const QByteArray& filePath) {
    sqlite3* db = nullptr;
    // A new connection finds the log once it has read the file's header.
    if (sqlite3_open_v2(filePath.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
        for (int round = 0; round < 4; ++round) {
            int logPages = 0, copiedPages = 0;
            if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages) !=
                    SQLITE_OK ||
                copiedPages >= logPages)
                break;
        }
    }
    sqlite3_close(db);
}

const char* typeTag(const PreferenceValue& value) {
    switch (value.index()) {
    case 0:
        return "bool";
    case 1:
        return "string";
    default:
        return "string_list";
    }
}

QString typeLabel(const PreferenceValue& value) {
    switch (value.index()) {
    case 0:
        return "a boolean";
    case 1:
        return "a text";
    default:
        return "a list of texts";
    }
}

QString encode(const PreferenceValue& value) {
    if (auto* flag = std::get_if<bool>(&value))
        return *flag ? "1" : "0";
    if (auto* text = std::get_if<QString>(&value))
        return *text;
    Json list = Json::array();
    for (const QString& item : std::get<QStringList>(value))
        list.push_back(json::toStd(item));
    return json::dump(list);
}

std::optional<PreferenceValue> decode(const QString& type, const QString& text) {
    if (type == "bool")
        return PreferenceValue(text == "1");
    if (type == "string")
        return PreferenceValue(text);
    if (type == "string_list") {
        Json list = Json::parse(json::toStd(text), nullptr, false);
        if (!list.is_array())
            return std::nullopt;
        QStringList items;
        for (const Json& item : list) {
            if (!item.is_string())
                return std::nullopt;
            items.append(json::toQString(item.get<std::string>()));
        }
        return PreferenceValue(items);
    }
    return std::nullopt;
}

[[noreturn]] void wrongType(const QString& key, const char* expected, const PreferenceValue& found) {
    throw AppError(QStringLiteral("TypeError: preference \"%1\" is %2, not %3")
                       .arg(key, typeLabel(found), QString::fromUtf8(expected)));
}

} // namespace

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

void PreferencesStore::apply(const PreferenceChanges& changes) {
    QList<std::optional<PreferenceValue>> previous;
    for (const auto& change : changes)
        previous.append(value(change.first));
    qsizetype written = 0;
    const auto put = [this](const QString& key, const std::optional<PreferenceValue>& value) {
        if (value)
            setValue(key, *value);
        else
            remove(key);
    };
    try {
        for (const auto& [key, value] : changes) {
            put(key, value);
            ++written;
        }
    } catch (const std::exception&) {
        for (qsizetype i = written - 1; i >= 0; --i) {
            try {
                put(changes[i].first, previous[i]);
            } catch (const std::exception& error) {
                DebugLog::write("Error undoing a partial preferences write: " + errorText(error));
            }
        }
        throw;
    }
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

void MemoryPreferencesStore::setValue(const QString& key, const PreferenceValue& value) {
    m_values.insert(key, value);
}

void MemoryPreferencesStore::remove(const QString& key) {
    m_values.remove(key);
}

SqlitePreferencesStore::SqlitePreferencesStore(const QString& filePath) : m_filePath(filePath) {
    open(filePath);
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    m_checkpoint.waitForFinished();
    if (m_db)
        sqlite3_close(m_db);
}

int SqlitePreferencesStore::afterCommit(void* context, sqlite3*, const char*, int logPages) {
    auto* store = static_cast<SqlitePreferencesStore*>(context);
    if (logPages >= logPagesBeforeCheckpoint && store->m_checkpoint.isFinished())
        store->m_checkpoint = QtConcurrent::run(checkpoint, store->m_filePath.toUtf8());
    return SQLITE_OK;
}

QString SqlitePreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/preferences.sqlite";
}

void SqlitePreferencesStore::open(const QString& filePath) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    sqlite3* db = nullptr;
    QString failure;
    const QByteArray path = filePath.toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        failure = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    } else {
        sqlite3_busy_timeout(db, 2000);
        // The header is read (and a damaged file refused) before anything is written.
        // In WAL mode, synchronous=NORMAL syncs at checkpoints only, not on every
        // commit: a killed process still loses nothing (the commit is in the
        // log the moment the write returns) and the file stays consistent; only
        // a power cut may lose the last few writes. A commit then never waits
        // tens of milliseconds for the disk on the user-interface thread.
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
                if (auto decoded = decode(column(1), column(2)))
                    m_values.insert(column(0), *decoded);
            }
            if (step != SQLITE_DONE)
                failure = QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            failure = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
    }
    if (!failure.isEmpty()) {
        if (db)
            sqlite3_close(db);
        m_values.clear();
        DebugLog::write("Preferences store unavailable, keeping settings in memory for this run: " + failure);
        return;
    }
    // In place of SQLite's own checkpoints, which would sync on this thread.
    sqlite3_wal_hook(db, &SqlitePreferencesStore::afterCommit, this);
    m_db = db;
}

void SqlitePreferencesStore::execute(const char* sql, const QString& key, const char* type,
                                     const QString& text) {
    sqlite3_stmt* statement = nullptr;
    int status = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (status == SQLITE_OK) {
        const QByteArray keyBytes = key.toUtf8();
        const QByteArray textBytes = text.toUtf8();
        sqlite3_bind_text(statement, 1, keyBytes.constData(), int(keyBytes.size()), SQLITE_TRANSIENT);
        if (type) {
            sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
            sqlite3_bind_text(statement, 3, textBytes.constData(), int(textBytes.size()), SQLITE_TRANSIENT);
        }
        status = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE)
        throw AppError("Could not write preference \"" + key +
                       "\": " + QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqlitePreferencesStore::write(const QString& key, const std::optional<PreferenceValue>& value) {
    if (value)
        execute("INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
                " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                key, typeTag(*value), encode(*value));
    else
        execute("DELETE FROM preferences WHERE key = ?1", key, nullptr, {});
}

void SqlitePreferencesStore::setValue(const QString& key, const PreferenceValue& value) {
    if (m_db)
        write(key, value);
    MemoryPreferencesStore::setValue(key, value);
}

void SqlitePreferencesStore::remove(const QString& key) {
    if (m_db)
        write(key, std::nullopt);
    MemoryPreferencesStore::remove(key);
}

void SqlitePreferencesStore::apply(const PreferenceChanges& changes) {
    if (m_db) {
        if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw AppError("Could not write preferences: " + QString::fromUtf8(sqlite3_errmsg(m_db)));
        try {
            for (const auto& [key, value] : changes)
                write(key, value);
            if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                throw AppError("Could not write preferences: " + QString::fromUtf8(sqlite3_errmsg(m_db)));
        } catch (const std::exception&) {
            // Left open by a failed COMMIT too; nothing of it may stay.
            if (!sqlite3_get_autocommit(m_db))
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    for (const auto& [key, value] : changes) {
        if (value)
            MemoryPreferencesStore::setValue(key, *value);
        else
            MemoryPreferencesStore::remove(key);
    }
}
