#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// The rows of one read-only query held compactly in memory: every field's text in one UTF-8
// buffer with its offsets; a field is read as QString (a null reads as empty text).
class BarCodeTable {
public:
    // Runs one read-only statement on the connection and reads every row. On SQLite it reads
    // through the sqlite3 C API; a statement that is not one read-only statement is refused.
    static BarCodeTable Read(db::Connection& connection, const QString& sql);

    int RowCount() const { return rows_; }
    int FieldCount() const { return static_cast<int>(names_.size()); }
    QString FieldName(int field) const { return names_.value(field); }
    // -1 when there is no such field (case-insensitive).
    int IndexOf(const QString& name) const;
    QString Text(int row, int field) const;
    // The bytes held for the rows (text and offsets).
    qint64 BytesHeld() const;

private:
    void Append(const char* text, int bytes);

    QStringList names_;
    int rows_ = 0;
    QByteArray text_;
    std::vector<quint32> ends_;  // end of each field in text_, row by row
};

}  // namespace tessarin::ormalind
