/*
 * Exports a table as an xlsx workbook on disk or as CSV bytes in memory. For the workbook, a first
 * pass over the rows decides which columns are numeric, and a second writes them from top to
 * bottom. The workbook is built under a temporary name and renamed only when closed without error;
 * a failure is thrown as a ComponentError and the partial file is removed. The CSV path touches no
 * file and keeps each value as text.
 */
#include "TableExport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/ComponentError.h"

namespace tessarin::gui {

namespace {
// A double holds any decimal number of 15 significant digits; with more, the last digits could
// change.
constexpr int kSignificantDigits = 15;
constexpr int kLongestWholePart = 10;  // longer digit strings are codes
constexpr int kProgressRows = 1000;
// The width of a character of the sheet's default font, in tenths of a millimetre.
constexpr double kCharacterWidth = 20;

[[noreturn]] void Fail(const QString& path, const QString& why) {
    throw ComponentError(
        QStringLiteral("Print"),
        QStringLiteral("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), why));
}

// A sheet name: at most 31 characters, none of []:*?/\ ; "Sheet1" when nothing is left.
QString SheetName(const QString& wanted) {
    // White space is dropped too, and the cut to 31 comes after the filtering: "A/B 1" becomes
    // "AB1".
    QString name;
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

// Serves only the failure paths, where the result of closing no longer matters.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const {
        if (workbook) workbook_close(workbook);
    }
};

void Check(lxw_error error, const QString& path) {
    if (error != LXW_NO_ERROR) Fail(path, QString::fromUtf8(lxw_strerror(error)));
}

// The columns whose every cell reads as a number.
std::vector<bool> NumberColumns(const ExportTable& table) {
    // One cell that is not a number turns its whole column into text, so codes in a column look
    // alike: "12" and "0071" are both written as text. Empty cells do not count, and a longer row
    // adds columns that start out as numeric.
    std::vector<bool> numbers;
    for (const QStringList& row : table.rows) {
        if (numbers.size() < std::size_t(row.size())) numbers.resize(std::size_t(row.size()), true);
        for (int c = 0; c < row.size(); ++c)
            if (numbers[std::size_t(c)] && !row[c].isEmpty() && !SpreadsheetNumber(row[c]))
                numbers[std::size_t(c)] = false;
    }
    return numbers;
}

// Empty cells are not written at all. The caption row is passed an empty numbers list, so a
// caption such as "2024" stays text.
void WriteRow(lxw_worksheet* sheet, int row, const QStringList& cells, lxw_format* format,
              const std::vector<bool>& numbers, const QString& path) {
    for (int c = 0; c < cells.size(); ++c) {
        if (cells[c].isEmpty()) continue;
        const bool inNumbers = std::size_t(c) < numbers.size() && numbers[std::size_t(c)];
        const auto number = inNumbers ? SpreadsheetNumber(cells[c]) : std::nullopt;
        if (number)
            Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(c), *number, format),
                  path);
        else
            Check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(c),
                                         CellText(cells[c]).constData(), format),
                  path);
    }
}
}  // namespace

std::optional<double> SpreadsheetNumber(const QString& text) {
    // Only plain notation passes: "007", "+5", "1e5" and "1,000" stay text, because a number cell
    // would not show them as written.
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    const QRegularExpressionMatch match = plain.match(text);
    // Group 1 is the whole part without the sign: 10 digits pass, while a 13-digit barcode remains
    // text.
    if (!match.hasMatch() || match.capturedLength(1) > kLongestWholePart) return std::nullopt;
    // Digits on both sides of the point count, so "1234567890.123456" with 16 is refused although
    // its whole part is short enough.
    int digits = 0;
    for (QChar ch : text) digits += ch.isDigit() ? 1 : 0;
    if (digits > kSignificantDigits) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void WriteXlsxWorkbook(const ExportTable& table, const QString& path,
                       const std::function<void(int)>& rowDone) {
    // Written beside the target and put in its place when complete.
    PartFile part{path + QStringLiteral(".part")};
    const QByteArray partName = QFile::encodeName(part.path);
    lxw_workbook_options options{};
    // Rows are flushed to disk as writing moves on, which keeps memory low for long tables but
    // requires cells to be written in row order.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    // Declared after part so that it is destroyed first: on an exception the workbook is closed,
    // and only then is the file it wrote removed.
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
        workbook_new_opt(partName.constData(), &options));
    if (!workbook) Fail(path, QStringLiteral("不能创建工作簿"));
    lxw_worksheet* sheet =
        workbook_add_worksheet(workbook.get(), SheetName(table.sheetName).toUtf8().constData());
    if (!sheet) Fail(path, QStringLiteral("不能创建工作表"));
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    // A width of 300 becomes 15 characters; narrow or zero widths are raised to 2 so that the
    // column stays visible.
    for (std::size_t c = 0; c < table.widths.size(); ++c)
        Check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                   std::max(2.0, table.widths[c] / kCharacterWidth), nullptr),
              path);

    const std::vector<bool> numbers = NumberColumns(table);
    int row = 0;
    if (!table.captions.isEmpty()) WriteRow(sheet, row++, table.captions, bold, {}, path);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        WriteRow(sheet, row++, table.rows[i], nullptr, numbers, path);
        // i counts from 0, so the first report comes at i = 999 and says 1000.
        if (rowDone && i % kProgressRows == kProgressRows - 1) rowDone(int(i + 1));
    }
    // Closing writes the file, so its error must be checked here. release() gives up ownership
    // first, or the workbook would be closed a second time on leaving.
    Check(workbook_close(workbook.release()), path);
    // If the rename fails, completed is still false and the partial file is removed.
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0)
        Fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    part.completed = true;
}

QByteArray CsvText(const ExportTable& table, const std::function<void(int)>& rowDone) {
    auto field = [](const QString& text) {
        // Outer spaces also cause quoting, since some readers trim unquoted fields. Inner quotes
        // are doubled: 5" pipe becomes "5"" pipe".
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
    // The leading UTF-8 byte order mark lets spreadsheet programs recognise the encoding, so that
    // Chinese text is not garbled. It is written even for an empty table.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace tessarin::gui
