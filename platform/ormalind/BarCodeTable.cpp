/*
 * Reads a whole query result into one UTF-8 buffer plus a list of end offsets, then serves single
 * fields from it. Read takes SQLite's C interface when the connection exposes its handle and
 * otherwise goes through the connection's own query; both paths feed Append row by row, field by
 * field, and Text depends on that order to find a field.
 */
#include "ormalind/BarCodeTable.h"

#include <sqlite3.h>

#include <QLocale>
#include <QSqlDriver>

#include "db/Connection.h"
#include "db/StatementText.h"
#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

namespace {

[[noreturn]] void RefuseStatement() {
    Refuse(QStringLiteral("只能执行一条只读查询语句"));
}

sqlite3* SqliteHandle(db::Connection& connection) {
    // The variant stores the pointer itself, so its type name is checked before the cast; a
    // mismatch gives null and sends Read down the general path.
    const QVariant handle = connection.Database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

void BarCodeTable::Append(const char* text, int bytes) {
    // A null or empty field adds no bytes but still records an end, which keeps the offsets
    // aligned with the columns.
    if (bytes > 0) text_.append(text, bytes);
    ends_.push_back(static_cast<quint32>(text_.size()));
}

BarCodeTable BarCodeTable::Read(db::Connection& connection, const QString& sql) {
    BarCodeTable table;
    sqlite3* handle =
        connection.GetBackend() == db::Backend::SQLite ? SqliteHandle(connection) : nullptr;
    if (!handle) {
        auto rs = connection.Query(sql);
        for (int i = 0; i < rs->FieldCount(); ++i) table.names_ << rs->FieldName(i);
        for (; !rs->Eof(); rs->MoveNext(), ++table.rows_)
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QByteArray text = rs->Value(i).toString().toUtf8();
                table.Append(text.constData(), static_cast<int>(text.size()));
            }
        return table;
    }
    if (!db::IsSingleReadOnlyStatement(sql)) RefuseStatement();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, utf8.constData(), static_cast<int>(utf8.size()), &statement,
                           &tail) != SQLITE_OK)
        Refuse(QStringLiteral("查询失败：") + QString::fromUtf8(sqlite3_errmsg(handle)));
    // Releases the statement on every way out of the function, including an exception.
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{statement};
    // Prepare compiles only the first statement, so anything but whitespace left in tail means
    // more text followed it.
    if (!sqlite3_stmt_readonly(statement) || QByteArray(tail).trimmed().size() > 0)
        RefuseStatement();
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i)
        table.names_ << QString::fromUtf8(sqlite3_column_name(statement, i));
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        ++table.rows_;
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(statement, i) == SQLITE_FLOAT) {
                // Numbers read as QtSql writes them: "20", not "20.0".
                const QByteArray number = QString::number(sqlite3_column_double(statement, i), 'g',
                                                          QLocale::FloatingPointShortest)
                                              .toUtf8();
                table.Append(number.constData(), static_cast<int>(number.size()));
                continue;
            }
            // The text is fetched before its byte count, so the count is that of the UTF-8 form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            table.Append(text, sqlite3_column_bytes(statement, i));
        }
    }
    // The loop also ends on an error, and a partly read result must not pass as complete.
    if (step != SQLITE_DONE)
        Refuse(QStringLiteral("读取查询结果失败：") + QString::fromUtf8(sqlite3_errmsg(handle)));
    table.text_.squeeze();
    table.ends_.shrink_to_fit();
    return table;
}

int BarCodeTable::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString BarCodeTable::Text(int row, int field) const {
    if (row < 0 || row >= rows_ || field < 0 || field >= FieldCount()) return {};
    const size_t index = static_cast<size_t>(row) * names_.size() + field;
    // A field starts where the previous one ended: with 3 fields, row 2 field 1 is index 7 and
    // spans ends_[6] to ends_[7].
    const quint32 begin = index == 0 ? 0 : ends_[index - 1];
    return QString::fromUtf8(text_.constData() + begin, ends_[index] - begin);
}

qint64 BarCodeTable::BytesHeld() const {
    // Counts reserved capacity rather than used size.
    return text_.capacity() + static_cast<qint64>(ends_.capacity() * sizeof(quint32));
}

}  // namespace tessarin::ormalind
