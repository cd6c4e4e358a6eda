#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <unordered_map>
#include <vector>

#include "ormalind/TextRows.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// The rows of one read-only query held compactly in memory: the rows' UTF-8 text in one
// buffer, where each row starts, and where each field ends within its row. A field is
// converted to QString only when it is read (a null reads as empty text).
class BarCodeTable : public TextRows {
public:
    // Runs a statement handed in (it may read only `tables`, see Connection::QueryHandedIn)
    // with the project's own values and reads every row; rowsRead (optional) is told the rows
    // read so far every kRowsPerReport rows.
    static constexpr int kRowsPerReport = 1000;
    static BarCodeTable Read(db::Connection& connection, const QString& sql,
                             const QStringList& tables,
                             const std::function<void(int)>& rowsRead = {},
                             const QVariantList& params = {});

    int RowCount() const override { return static_cast<int>(rowStarts_.size()); }
    int FieldCount() const override { return static_cast<int>(names_.size()); }
    QString FieldName(int field) const override { return names_.value(field); }
    int IndexOf(const QString& name) const override;
    QString Text(int row, int field) const override;
    // The bytes held for the rows (text, row starts and field ends).
    qint64 BytesHeld() const;

private:
    struct Field {
        const char* text;
        qsizetype bytes;
    };
    // Appends one row of FieldCount() fields.
    void AppendRow(const Field* fields);
    void Finish();

    QStringList names_;
    QByteArray text_;
    std::vector<qsizetype> rowStarts_;  // where each row starts in text_
    // Where each field ends, counted from its row's start, row by row. A row of kLongRow bytes
    // or more holds kLongRow in every field and keeps its ends in longRowEnds_.
    std::vector<quint16> fieldEnds_;
    std::unordered_map<int, std::vector<qsizetype>> longRowEnds_;
    static constexpr quint16 kLongRow = 0xFFFF;
};

}  // namespace tessarin::ormalind
