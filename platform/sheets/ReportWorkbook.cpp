/*
 * Writes the report to a ".part" file beside the target, and Close puts it in the target's place.
 * The constructor opens the workbook and writes the captions; captions and added rows share Write,
 * which moves row_ down one at a time. Destroying the object without Close discards the part file
 * and leaves the target as it was.
 */
#include "sheets/ReportWorkbook.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ComponentError.h"
#include "core/FileFailure.h"

namespace tessarin::sheets {

namespace {

[[noreturn]] void CannotWrite(const QString& path, const QString& why) {
    throw ComponentError(QStringLiteral("Import"),
                         QStringLiteral("不能写入文件“%1”：%2")
                             .arg(QDir::toNativeSeparators(path), WriteFailureReason(path, why)));
}

void Check(lxw_error error, const QString& path) {
    if (error != LXW_NO_ERROR) CannotWrite(path, QString::fromUtf8(lxw_strerror(error)));
}

// Text as a cell holds it: control characters other than tab and line ends left out.
QByteArray CellText(const QString& text) {
    QString kept;
    // XML 1.0 does not allow the other control characters, even escaped.
    for (QChar ch : text)
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r') kept += ch;
    return kept.toUtf8();
}

}  // namespace

ReportWorkbook::ReportWorkbook(const QString& path, const QString& sheetName,
                               const QStringList& captions)
    : path_(path), partPath_(path + QStringLiteral(".part")) {
    // A folder that is not there is said before libxlsxwriter tries and reports it itself.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) CannotWrite(path, QString());
    lxw_workbook_options options{};
    // Each row is flushed once a later one begins, so rows must be written from top to bottom.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    workbook_ = workbook_new_opt(QFile::encodeName(partPath_).constData(), &options);
    if (!workbook_) CannotWrite(path, QStringLiteral("不能创建工作簿"));
    // Excel allows at most 31 characters in a sheet name.
    sheet_ = workbook_add_worksheet(workbook_, sheetName.left(31).toUtf8().constData());
    if (!sheet_) CannotWrite(path, QStringLiteral("不能创建工作表"));
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    Check(worksheet_set_column(sheet_, 0, lxw_col_t(captions.size()), 16, nullptr), path_);
    Write(captions, bold_);
}

ReportWorkbook::~ReportWorkbook() {
    if (!workbook_) return;
    workbook_close(workbook_);
    QFile::remove(partPath_);
}

void ReportWorkbook::Write(const QStringList& cells, lxw_format* format) {
    // An empty text writes no cell but keeps its column, and an empty list still takes up a row.
    for (int c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty())
            Check(worksheet_write_string(sheet_, lxw_row_t(row_), lxw_col_t(c),
                                         CellText(cells[c]).constData(), format),
                  path_);
    ++row_;
}

void ReportWorkbook::AddRow(const QStringList& cells) {
    Write(cells, nullptr);
}

void ReportWorkbook::Close() {
    lxw_workbook* workbook = workbook_;
    // workbook_close frees the workbook even when it fails, so the destructor must not see the
    // pointer again.
    workbook_ = nullptr;
    Check(workbook_close(workbook), path_);
    // QFile::rename does not overwrite an existing file.
    QFile::remove(path_);
    if (!QFile::rename(partPath_, path_)) {
        QFile::remove(partPath_);
        CannotWrite(path_, QStringLiteral("不能替换已有的文件"));
    }
}

}  // namespace tessarin::sheets
