#pragma once

// An in-memory SQLite database for the statement fuzz targets: an empty table t(a) and a
// table secret(s) with one row, and a bound on the work of one statement.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

namespace tessarin::fuzz {

inline sqlite3* ScratchDatabase() {
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        sqlite3_exec(handle,
                     "CREATE TABLE t (a TEXT); CREATE TABLE secret (s TEXT);"
                     " INSERT INTO secret VALUES ('hidden')",
                     nullptr, nullptr, nullptr);
        // A statement that runs too long (a recursive query in a condition) is stopped.
        sqlite3_progress_handler(
            handle, 100000, [](void*) { return 1; }, nullptr);
        return handle;
    }();
    return db;
}

// A prepared statement that finalizes itself; `tail` is what SQLite did not read.
struct Prepared {
    sqlite3_stmt* statement = nullptr;
    QByteArray tail;
    explicit Prepared(const QString& sql) {
        const QByteArray utf8 = sql.toUtf8();
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(ScratchDatabase(), utf8.constData(), int(utf8.size()), &statement,
                               &rest) == SQLITE_OK &&
            rest)
            tail = QByteArray(rest, utf8.constData() + utf8.size() - rest);
    }
    ~Prepared() { sqlite3_finalize(statement); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
};

}  // namespace tessarin::fuzz
