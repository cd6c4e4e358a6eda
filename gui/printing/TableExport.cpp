/*
 * Turns a table of texts into an xlsx workbook or CSV bytes. For a workbook the whole table is
 * first scanned for each column's kind, and its leading rows for the widths; then the rows are
 * written in order to a file beside the target, which is renamed over to the target's name at the
 * end. Errors from libxlsxwriter go through Check to Fail, which throws, and the stack objects
 * then close the workbook and remove the partial file. CSV is built in memory and keeps the texts
 * as they are, apart from quoting.
 */
#include "TableExport.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/ComponentError.h"
#include "core/FileFailure.h"

namespace tessarin::gui {

namespace {
constexpr int kSignificantDigits = 15;
constexpr int kLongestWholePart = 10;  // longer digit strings are codes
constexpr int kProgressRows = 1000;
// Column widths in the sheet's unit, the width of a digit of its default font.
constexpr double kNarrowestColumn = 4;
constexpr double kWidestColumn = 60;  // longer texts are read in the cell or the formula bar
constexpr double kColumnPadding = 2;
constexpr int kRowsMeasured = 5000;  // the rows that tell a column's width

// Both places are filled by one arg() call, so a "%2" inside the path is not taken for a
// placeholder.
[[noreturn]] void Fail(const QString& path, const QString& why) {
    throw ComponentError(QStringLiteral("Print"),
                         QStringLiteral("不能写入文件“%1”：%2")
                             .arg(QDir::toNativeSeparators(path), WriteFailureReason(path, why)));
}

// A sheet name: at most 31 characters, none of []:*?/\ ; "Sheet1" when nothing is left.
QString SheetName(const QString& wanted) {
    QString name;
    // Blanks go too: "Sales 2024/05" becomes "Sales202405".
    for (QChar ch : wanted)
        if (!QStringLiteral("[]:*?/\\").contains(ch) && !ch.isSpace()) name += ch;
    name.truncate(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// Text as a spreadsheet cell holds it: control characters other than tab and line ends, which
// XML cannot carry, are left out.
QByteArray CellText(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    // Dropping U+0000 also matters because libxlsxwriter reads the result as a C string and would
    // stop there.
    for (QChar ch : text)
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r') kept += ch;
    return kept.toUtf8();
}

// Removes a half-written file unless it was completed.
struct PartFile {
    QString path;
    bool completed = false;
    ~PartFile() {
        if (!completed) QFile::remove(path);
    }
};

// Closes the workbook when an exception leaves the export early. The result is ignored because an
// error is already on its way; the normal path releases the pointer and checks the close itself.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const {
        if (workbook) workbook_close(workbook);
    }
};

void Check(lxw_error error, const QString& path) {
    if (error != LXW_NO_ERROR) Fail(path, QString::fromUtf8(lxw_strerror(error)));
}

enum class ColumnKind { Text, Number, Date };

// A date as a sheet holds it: "yyyy-mm-dd" of a real day.
std::optional<lxw_datetime> SpreadsheetDate(const QString& text) {
    // The fixed shape is tested before parsing, so "2024-5-1" stays text. A day that does not
    // exist, such as "2023-02-29", or one before 1900, where the sheet's day count begins, makes
    // the column text as well.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || date.year() < 1900) return std::nullopt;
    return lxw_datetime{date.year(), date.month(), date.day(), 0, 0, 0};
}

// Each column holds numbers when every cell reads as one, dates when every cell reads as a
// date, else texts; empty cells do not count.
std::vector<ColumnKind> ColumnKinds(const ExportTable& table) {
    std::vector<bool> numbers, dates;
    for (const QStringList& row : table.rows) {
        // Rows may differ in length. A column first met in a later row starts as a candidate for
        // both kinds, as if the earlier rows had an empty cell there.
        if (numbers.size() < std::size_t(row.size())) {
            numbers.resize(std::size_t(row.size()), true);
            dates.resize(std::size_t(row.size()), true);
        }
        for (int c = 0; c < row.size(); ++c) {
            if (row[c].isEmpty()) continue;
            const auto i = std::size_t(c);
            if (numbers[i] && !SpreadsheetNumber(row[c])) numbers[i] = false;
            if (dates[i] && !SpreadsheetDate(row[c])) dates[i] = false;
        }
    }
    std::vector<ColumnKind> kinds(numbers.size(), ColumnKind::Text);
    // A column with only empty cells ends up as Number, which has no effect because WriteRow skips
    // empty cells.
    for (std::size_t c = 0; c < kinds.size(); ++c)
        kinds[c] = numbers[c] ? ColumnKind::Number : dates[c] ? ColumnKind::Date : ColumnKind::Text;
    return kinds;
}

// The width a text takes in digits of the sheet's font: a Chinese character as two.
double TextWidth(const QString& text) {
    double widest = 0, line = 0;
    for (QChar ch : text) {
        if (ch == u'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        const char16_t u = ch.unicode();
        // A character outside the basic plane arrives as two surrogates of 1 each, so it also
        // counts as 2.
        line += (u >= 0x1100 &&
                 (u <= 0x115F || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
                  (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
                  (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6)))
                    ? 2
                    : 1;
    }
    return std::max(widest, line);
}

// Each column as wide as its caption (bold, a little wider) and its texts need, within limits.
std::vector<double> ColumnWidths(const ExportTable& table) {
    std::vector<double> widths(std::size_t(table.captions.size()), 0);
    for (int c = 0; c < table.captions.size(); ++c)
        widths[std::size_t(c)] = TextWidth(table.captions[c]) * 1.1;
    // A longer text after the first 5000 rows does not widen its column.
    const std::size_t measured = std::min(table.rows.size(), std::size_t(kRowsMeasured));
    for (std::size_t r = 0; r < measured; ++r) {
        const QStringList& row = table.rows[r];
        if (widths.size() < std::size_t(row.size())) widths.resize(std::size_t(row.size()), 0);
        for (int c = 0; c < row.size(); ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], TextWidth(row[c]));
    }
    // A caption of two Chinese characters gives 4 * 1.1 + 2 = 6.4; an empty column would get 2 and
    // is raised to 4.
    for (double& w : widths) w = std::clamp(w + kColumnPadding, kNarrowestColumn, kWidestColumn);
    return widths;
}

void WriteCaptions(lxw_worksheet* sheet, const QStringList& captions, lxw_format* bold,
                   const QString& path) {
    for (int c = 0; c < captions.size(); ++c)
        if (!captions[c].isEmpty())
            Check(worksheet_write_string(sheet, 0, lxw_col_t(c), CellText(captions[c]).constData(),
                                         bold),
                  path);
}

// Relies on kinds coming from ColumnKinds over the same table: there every non-empty cell of a
// Number or Date column passed the very parser that is dereferenced here. A row beyond the sheet's
// limit, or a text too long for a cell, comes back as an error and ends the export through Check.
void WriteRow(lxw_worksheet* sheet, int row, const QStringList& cells,
              const std::vector<ColumnKind>& kinds, lxw_format* dateFormat, const QString& path) {
    for (int c = 0; c < cells.size(); ++c) {
        if (cells[c].isEmpty()) continue;
        const ColumnKind kind =
            std::size_t(c) < kinds.size() ? kinds[std::size_t(c)] : ColumnKind::Text;
        const auto r = lxw_row_t(row);
        const auto col = lxw_col_t(c);
        if (kind == ColumnKind::Number) {
            Check(worksheet_write_number(sheet, r, col, *SpreadsheetNumber(cells[c]), nullptr),
                  path);
        } else if (kind == ColumnKind::Date) {
            lxw_datetime date = *SpreadsheetDate(cells[c]);
            // The cell stores a day number; without the format it would be shown as a plain
            // number.
            Check(worksheet_write_datetime(sheet, r, col, &date, dateFormat), path);
        } else {
            Check(worksheet_write_string(sheet, r, col, CellText(cells[c]).constData(), nullptr),
                  path);
        }
    }
}
}  // namespace

std::optional<double> SpreadsheetNumber(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    const QRegularExpressionMatch match = plain.match(text);
    // Group 1 is the whole part without sign or decimals: "1234567890" is a number, "12345678901"
    // a code.
    if (!match.hasMatch() || match.capturedLength(1) > kLongestWholePart) return std::nullopt;
    int digits = 0;
    for (QChar ch : text) digits += ch.isDigit() ? 1 : 0;
    // Digits on both sides of the point count: "1234567890.12345" has 15 and passes, one more
    // decimal makes it text.
    if (digits > kSignificantDigits) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void WriteXlsxWorkbook(const ExportTable& table, const QString& path,
                       const std::function<void(int)>& rowDone) {
    // A folder that is not there is said before libxlsxwriter tries and reports it itself.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) Fail(path, QString());
    // Written beside the target and put in its place when complete.
    PartFile part{path + QStringLiteral(".part")};
    const QByteArray partName = QFile::encodeName(part.path);
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so rows must be written in
    // ascending order and cannot be revisited.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    // Must stay declared after the PartFile: destruction runs in reverse, so the workbook is
    // closed, which writes its file, before that file is removed.
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
        workbook_new_opt(partName.constData(), &options));
    if (!workbook) Fail(path, QString());
    lxw_worksheet* sheet =
        workbook_add_worksheet(workbook.get(), SheetName(table.sheetName).toUtf8().constData());
    if (!sheet) Fail(path, QStringLiteral("不能创建工作表"));
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook.get());
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    const std::vector<double> widths = ColumnWidths(table);
    for (std::size_t c = 0; c < widths.size(); ++c)
        Check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr), path);

    // Needs all rows before the first is written, since one code in the last row turns the whole
    // column into text.
    const std::vector<ColumnKind> kinds = ColumnKinds(table);
    int row = 0;
    if (!table.captions.isEmpty()) {
        WriteCaptions(sheet, table.captions, bold, path);
        ++row;
    }
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        WriteRow(sheet, row++, table.rows[i], kinds, dateFormat, path);
        // Reports data rows without the caption: 2500 rows give 1000 and 2000, with no call for
        // the remaining 500.
        if (rowDone && i % kProgressRows == kProgressRows - 1) rowDone(int(i + 1));
    }
    // Ownership is given up first because workbook_close frees the workbook even when it fails;
    // the deleter would otherwise close it twice.
    Check(workbook_close(workbook.release()), path);
    // Both names are in the same folder, so the rename need not copy between file systems.
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0)
        Fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    // Set only after the rename, so a failure at any earlier step still removes the partial file.
    part.completed = true;
}

QByteArray CsvText(const ExportTable& table, const std::function<void(int)>& rowDone) {
    auto field = [](const QString& text) {
        // Texts with blanks at either end are quoted too, so that a reader does not trim them.
        // Inner quotes are doubled: 5" pipe becomes "5"" pipe".
        const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                           text.contains(u'\r') || text != text.trimmed();
        if (!quote) return text;
        return QLatin1Char('"') + QString(text).replace(u'"', QStringLiteral("\"\"")) +
               QLatin1Char('"');
    };
    auto line = [&](const QStringList& cells) {
        QStringList out;
        for (const QString& c : cells) out << field(c);
        return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QString text;
    if (!table.captions.isEmpty()) text += line(table.captions);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        text += line(table.rows[i]);
        if (rowDone && i % kProgressRows == kProgressRows - 1) rowDone(int(i + 1));
    }
    // The byte-order mark lets Excel recognise the text as UTF-8, which its Chinese captions need.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace tessarin::gui
