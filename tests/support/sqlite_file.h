#pragma once

#include <QString>
#include <optional>
#include <sqlite3.h>

// A second connection to a preferences file, as another process would hold
// it: to look at what is committed, to hold the write lock, or to make the
// file refuse some writes.
class SqliteFile {
public:
    explicit SqliteFile(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~SqliteFile() { sqlite3_close(m_db); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool execute(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The committed text of `key`; nothing when no row holds it.
    std::optional<QString> committed(const QString& key) {
        sqlite3_stmt* statement = nullptr;
        std::optional<QString> text;
        const QByteArray keyBytes = key.toUtf8();
        if (sqlite3_prepare_v2(m_db, "SELECT value FROM preferences WHERE key = ?1", -1, &statement,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, keyBytes.constData(), int(keyBytes.size()), SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW)
                text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return text;
    }

    // Every insert or update of a row to the value `refused` fails, as a full
    // disk would make it.
    bool refuseValue(const char* refused) {
        const QByteArray sql =
            QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.value = '") + refused +
            "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
        return execute(sql.constData());
    }

private:
    sqlite3* m_db = nullptr;
};
