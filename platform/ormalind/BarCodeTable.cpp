/*
 * Packs a query's rows into one UTF-8 buffer and cuts single fields out of it on request. Read
 * takes the column names, appends row after row and trims the spare capacity at the end. Text
 * finds a field from its row's start and the ends of the field and its predecessor, so a field's
 * length is nowhere stored.
 */
#include "ormalind/BarCodeTable.h"

#include <cstring>

#include "db/Connection.h"

namespace tessarin::ormalind {

void BarCodeTable::AppendRow(const Field* fields) {
    const int count = FieldCount();
    qsizetype rowBytes = 0;
    for (int i = 0; i < count; ++i) rowBytes += fields[i].bytes;
    const qsizetype start = text_.size();
    const qsizetype needed = start + rowBytes;
    // At least doubling the capacity keeps a long read from copying the whole buffer for each row.
    if (needed > text_.capacity()) text_.reserve(qMax(needed, text_.capacity() * 2));
    text_.resize(needed);
    char* out = text_.data() + start;
    const bool longRow = rowBytes >= kLongRow;
    std::vector<qsizetype>* longEnds = nullptr;
    // RowCount() is still the index of the row being added, because its start is pushed only at
    // the end.
    if (longRow) longEnds = &longRowEnds_[RowCount()];
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        if (fields[i].bytes > 0) std::memcpy(out + end, fields[i].text, fields[i].bytes);
        end += fields[i].bytes;
        // A shorter row ends at 65534 at the latest, so no real end can be mistaken for the
        // kLongRow mark.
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

BarCodeTable BarCodeTable::Read(db::Connection& connection, const QString& sql,
                                const QStringList& tables, const std::function<void(int)>& rowsRead,
                                const QVariantList& params) {
    BarCodeTable table;
    auto rs = connection.QueryHandedIn(sql, tables, params);
    const int columns = rs->FieldCount();
    // AppendRow takes its field count from names_, so the names must be complete before the first
    // row.
    for (int i = 0; i < columns; ++i) table.names_ << rs->FieldName(i);
    std::vector<Field> fields(columns);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Each field is copied once, from the driver's own text into the table.
        for (int i = 0; i < columns; ++i) {
            // Only a view of the driver's text; AppendRow copies it before MoveNext goes on.
            const QByteArrayView text = rs->Utf8(i);
            fields[i] = {text.data(), text.size()};
        }
        table.AppendRow(fields.data());
        if (rowsRead && table.RowCount() % kRowsPerReport == 0) rowsRead(table.RowCount());
    }
    table.Finish();
    return table;
}

int BarCodeTable::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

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
        // With ends 3, 3, 8 the second field is empty and the third covers bytes 3 to 7.
        begin = field == 0 ? 0 : fieldEnds_[index - 1];
        end = fieldEnds_[index];
    }
    if (end == begin) return {};
    return QString::fromUtf8(text_.constData() + rowStarts_[row] + begin, end - begin);
}

// Counts capacity, not size, so slack left by the vectors is included.
qint64 BarCodeTable::BytesHeld() const {
    qint64 held = text_.capacity() + static_cast<qint64>(rowStarts_.capacity() * sizeof(qsizetype) +
                                                         fieldEnds_.capacity() * sizeof(quint16));
    for (const auto& [row, ends] : longRowEnds_)
        held += static_cast<qint64>(ends.capacity() * sizeof(qsizetype));
    return held;
}

}  // namespace tessarin::ormalind
