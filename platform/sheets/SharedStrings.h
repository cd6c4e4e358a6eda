#pragma once

#include <QString>
#include <QTemporaryFile>
#include <vector>

namespace tessarin::sheets {

// A workbook's shared strings, which its cells name by number. Workbooks written by
// spreadsheet programs keep every distinct text there (barcodes too), so the texts go into a
// scratch file and only where each starts is kept: 8 bytes a text instead of the text.
class SharedStrings {
public:
    void Add(const QString& text);
    // The text with the number, or empty for a number the table does not have.
    QString At(qsizetype index);
    qsizetype Size() const { return qsizetype(starts_.size()); }

private:
    QTemporaryFile file_;
    std::vector<qint64> starts_;  // where each text starts; its end is where the next starts
    qint64 end_ = 0;
};

}  // namespace tessarin::sheets
