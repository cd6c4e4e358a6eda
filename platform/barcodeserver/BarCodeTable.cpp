/*
 * Reads a whole query result into compact memory and gives out single fields as text. Read takes
 * the rows straight from SQLite where the driver exposes its handle, and otherwise through the
 * connection's own query; both ways pass each row to AppendRow. All field texts lie end to end as
 * UTF-8 in text_, with the row starts and field ends kept beside it, and Text turns a field into a
 * QString only when asked.
 */
#include "barcodeserver/BarCodeTable.h"

#include <sqlite3.h>

#include <QLocale>
#include <QSqlDriver>
#include <cstring>

#include "barcodeserver/Refusal.h"
#include "db/Connection.h"
#include "db/StatementText.h"

namespace tessarin::ormalind {

namespace {

[[noreturn]] void RefuseStatement() {
    Refuse(QStringLiteral("只能执行一条只读查询语句"));
}

// Null when the driver's handle is of another type, which sends Read to the connection's own
// query. The handle still belongs to the driver.
sqlite3* SqliteHandle(db::Connection& connection) {
    const QVariant handle = connection.Database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

// Field ends count from the row's start: texts of 2, 0 and 3 bytes give the ends 2, 2 and 5. A row
// of kLongRow bytes or more keeps its ends in longRowEnds_ and marks each field with kLongRow; in
// a shorter row no end can reach that mark.
void BarCodeTable::AppendRow(const Field* fields) {
    const int count = FieldCount();
    qsizetype rowBytes = 0;
    for (int i = 0; i < count; ++i) rowBytes += fields[i].bytes;
    const qsizetype start = text_.size();
    const qsizetype needed = start + rowBytes;
    // At least doubling the room keeps the whole buffer from being copied for each new row.
    if (needed > text_.capacity()) text_.reserve(qMax(needed, text_.capacity() * 2));
    text_.resize(needed);
    char* out = text_.data() + start;
    const bool longRow = rowBytes >= kLongRow;
    std::vector<qsizetype>* longEnds = nullptr;
    if (longRow) longEnds = &longRowEnds_[RowCount()];
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        // A null column comes with a null pointer and no bytes, and memcpy must not be given a
        // null pointer even for zero bytes.
        if (fields[i].bytes > 0) std::memcpy(out + end, fields[i].text, fields[i].bytes);
        end += fields[i].bytes;
        fieldEnds_.push_back(longRow ? kLongRow : static_cast<quint16>(end));
        if (longRow) longEnds->push_back(end);
    }
    rowStarts_.push_back(start);
}

void BarCodeTable::Finish() {
    text_.squeeze();
    rowStarts_.shrink_to_fit();
    fieldEnds_.shrink_to_fit();
}

BarCodeTable BarCodeTable::Read(db::Connection& connection, const QString& sql) {
    BarCodeTable table;
    sqlite3* handle =
        connection.GetBackend() == db::Backend::SQLite ? SqliteHandle(connection) : nullptr;
    if (!handle) {
        auto rs = connection.Query(sql);
        const int columns = rs->FieldCount();
        for (int i = 0; i < columns; ++i) table.names_ << rs->FieldName(i);
        // These arrays own the bytes that the fields point to until AppendRow has copied them.
        std::vector<QByteArray> texts(columns);
        std::vector<Field> fields(columns);
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < columns; ++i) {
                texts[i] = rs->Value(i).toString().toUtf8();
                fields[i] = {texts[i].constData(), texts[i].size()};
            }
            table.AppendRow(fields.data());
        }
        table.Finish();
        return table;
    }
    if (!db::IsSingleReadOnlyStatement(sql)) RefuseStatement();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, utf8.constData(), static_cast<int>(utf8.size()), &statement,
                           &tail) != SQLITE_OK)
        Refuse(QStringLiteral("查询失败：") + QString::fromUtf8(sqlite3_errmsg(handle)));
    // Releases the statement on every way out, also when a refusal below throws.
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{statement};
    // SQLite's own view is asked as well: the statement is null for a text with nothing to run,
    // and tail holds whatever follows the first statement.
    if (!statement || !sqlite3_stmt_readonly(statement) || QByteArray(tail).trimmed().size() > 0)
        RefuseStatement();
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i)
        table.names_ << QString::fromUtf8(sqlite3_column_name(statement, i));
    std::vector<Field> fields(columns);
    std::vector<QByteArray> numbers(columns);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // The texts stay valid until the next step: each column is converted once.
        for (int i = 0; i < columns; ++i) {
            // The type has to be asked before the column is read as text, since that conversion
            // can change it.
            if (sqlite3_column_type(statement, i) == SQLITE_FLOAT) {
                // Numbers read as QtSql writes them: "20", not "20.0".
                numbers[i] = QString::number(sqlite3_column_double(statement, i), 'g',
                                             QLocale::FloatingPointShortest)
                                 .toUtf8();
                fields[i] = {numbers[i].constData(), numbers[i].size()};
                continue;
            }
            // The text is fetched before its length, so that the length counts the bytes of the
            // UTF-8 form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            fields[i] = {text, sqlite3_column_bytes(statement, i)};
        }
        table.AppendRow(fields.data());
    }
    // An error also ends the loop, so without this check a partly read result would pass for a
    // complete one.
    if (step != SQLITE_DONE)
        Refuse(QStringLiteral("读取查询结果失败：") + QString::fromUtf8(sqlite3_errmsg(handle)));
    table.Finish();
    return table;
}

int BarCodeTable::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// A position outside the table gives an empty text, so the -1 of IndexOf can be passed on as the
// field. Nulls and empty texts read alike.
QString BarCodeTable::Text(int row, int field) const {
    if (row < 0 || row >= RowCount() || field < 0 || field >= FieldCount()) return {};
    const size_t index = static_cast<size_t>(row) * FieldCount() + field;
    qsizetype begin;
    qsizetype end;
    if (fieldEnds_[index] == kLongRow) {
        const std::vector<qsizetype>& ends = longRowEnds_.at(row);
        begin = field == 0 ? 0 : ends[field - 1];
        end = ends[field];
    } else {
        begin = field == 0 ? 0 : fieldEnds_[index - 1];
        end = fieldEnds_[index];
    }
    if (end == begin) return {};
    return QString::fromUtf8(text_.constData() + rowStarts_[row] + begin, end - begin);
}

// Counts reserved room rather than used bytes; the column names and the map's own nodes are left
// out.
qint64 BarCodeTable::BytesHeld() const {
    qint64 held = text_.capacity() + static_cast<qint64>(rowStarts_.capacity() * sizeof(qsizetype) +
                                                         fieldEnds_.capacity() * sizeof(quint16));
    for (const auto& [row, ends] : longRowEnds_)
        held += static_cast<qint64>(ends.capacity() * sizeof(qsizetype));
    return held;
}

}  // namespace tessarin::ormalind
