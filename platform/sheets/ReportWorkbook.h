#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tessarin::sheets {

// A workbook of one sheet written a row at a time (libxlsxwriter's constant-memory mode):
// a caption row in bold, then rows of texts, every cell a text so that codes keep their
// digits. The file appears when Close completes; a failure raises the component's error.
class ReportWorkbook {
public:
    ReportWorkbook(const QString& path, const QString& sheetName, const QStringList& captions);
    ~ReportWorkbook();
    ReportWorkbook(const ReportWorkbook&) = delete;
    ReportWorkbook& operator=(const ReportWorkbook&) = delete;

    void AddRow(const QStringList& cells);
    void Close();

private:
    void Write(const QStringList& cells, lxw_format* format);

    QString path_;
    QString partPath_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    int row_ = 0;
};

}  // namespace tessarin::sheets
