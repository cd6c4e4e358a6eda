/*
 * Remembers in a temporary SQLite file which row first held a text, to find duplicates during an
 * import. The constructor prepares the lookup and the insert that Record reuses for row after row.
 */
#include "ormalind/ImportSeen.h"

#include <sqlite3.h>

#include <QFile>

#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

ImportSeen::ImportSeen() {
    if (!folder_.isValid()) Refuse(QStringLiteral("不能建立导入用的临时文件"));
    const QByteArray path = QFile::encodeName(folder_.filePath(QStringLiteral("seen.sqlite")));
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        Refuse(QStringLiteral("不能建立导入用的临时文件"));
    // The file is thrown away with its folder, so neither a rollback journal nor waiting for the
    // disk is worth its time.
    Run("PRAGMA journal_mode = OFF");
    Run("PRAGMA synchronous = OFF");
    Run("CREATE TABLE seen (text TEXT PRIMARY KEY, row INTEGER) WITHOUT ROWID");
    if (sqlite3_prepare_v2(db_, "SELECT row FROM seen WHERE text = ?", -1, &find_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO seen (text, row) VALUES (?, ?)", -1, &insert_,
                           nullptr) != SQLITE_OK)
        Refuse(QStringLiteral("不能建立导入用的临时文件"));
}

ImportSeen::~ImportSeen() {
    // SQLite does not close a connection that still has statements, so they go first. The folder
    // is removed after this body, when the file is closed.
    sqlite3_finalize(find_);
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

void ImportSeen::Run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Refuse(QStringLiteral("导入用的临时文件出错：") + QString::fromUtf8(sqlite3_errmsg(db_)));
}

void ImportSeen::Begin() {
    Run("BEGIN");
}
void ImportSeen::Commit() {
    Run("COMMIT");
}

// The first row stays: a text in rows 2, 5 and 9 answers nothing, then 2 and 2 again.
std::optional<qint64> ImportSeen::Record(const QString& text, qint64 row) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_STATIC makes no copy, so utf8 has to live until both statements are done.
    sqlite3_bind_text(find_, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    std::optional<qint64> earlier;
    if (sqlite3_step(find_) == SQLITE_ROW) earlier = sqlite3_column_int64(find_, 0);
    sqlite3_reset(find_);
    if (earlier) return earlier;
    sqlite3_bind_text(insert_, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, row);
    const int done = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (done != SQLITE_DONE)
        Refuse(QStringLiteral("导入用的临时文件出错：") + QString::fromUtf8(sqlite3_errmsg(db_)));
    return std::nullopt;
}

}  // namespace tessarin::ormalind
