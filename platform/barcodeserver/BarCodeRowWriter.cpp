/*
 * Collects barcode and usage rows and writes them in batches of up to 100 through one multi-row
 * INSERT each. Add and AddUsage write when their own list is full, and the caller must end with
 * Flush, or the last partial batch is never written.
 */
#include "barcodeserver/BarCodeRowWriter.h"

#include <QStringList>

#include "barcodeserver/BarCodeRows.h"
#include "db/Connection.h"

namespace tessarin::ormalind {

namespace {

constexpr int kRowsPerStatement = 100;
// Must equal the number of names in kBarCodeColumns and of values from BarCodeRowValues, or marks
// and bound values no longer match.
constexpr int kBarCodeColumnCount = 29;
constexpr int kUsageColumnCount = 4;

// Built on first use because kBarCodeColumns is a global of another source file and might not be
// initialised before this one's globals.
const QString& BarCodeHead() {
    static const QString head = QStringLiteral("INSERT INTO InventoryBarCodeSet (") +
                                kBarCodeColumns + QStringLiteral(") VALUES ");
    return head;
}

// Two rows of four columns give "(?,?,?,?),(?,?,?,?)" after the head. The text depends on the
// counts alone, so full batches share one text.
QString InsertText(const QString& head, int columns, int rows) {
    QStringList marks;
    for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
    const QString row = u'(' + marks.join(u',') + u')';
    QStringList all;
    for (int i = 0; i < rows; ++i) all << row;
    return head + all.join(u',');
}

}  // namespace

BarCodeRowWriter::BarCodeRowWriter(db::Connection& connection) : connection_(connection) {}

void BarCodeRowWriter::Add(const BarCodeSet& set) {
    barCodes_.push_back(BarCodeRowValues(set));
    if (barCodes_.size() >= kRowsPerStatement) Write(barCodes_, kBarCodeColumnCount, BarCodeHead());
}

void BarCodeRowWriter::AddUsage(const QString& storedText, const QString& voucherCode,
                                const QString& date) {
    usages_.push_back({storedText, QStringLiteral("01"), voucherCode, date});
    // Flush rather than Write, so that barcodes still held go out before the uses that name them.
    if (usages_.size() >= kRowsPerStatement) Flush();
}

void BarCodeRowWriter::Flush() {
    static const QString usageHead = QStringLiteral(
        "INSERT INTO BarCodeUsage (cBarCode, cVouchType, cVouchCode, dDate) VALUES ");
    // Barcodes first: a use names a barcode already written.
    Write(barCodes_, kBarCodeColumnCount, BarCodeHead());
    Write(usages_, kUsageColumnCount, usageHead);
}

void BarCodeRowWriter::Write(std::vector<QVariantList>& rows, int columns, const QString& head) {
    if (rows.empty()) return;
    QVariantList values;
    values.reserve(static_cast<qsizetype>(rows.size()) * columns);
    for (const QVariantList& row : rows) values += row;
    connection_.Execute(InsertText(head, columns, static_cast<int>(rows.size())), values);
    rows.clear();
}

}  // namespace tessarin::ormalind
