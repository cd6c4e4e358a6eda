#include "barcodeserver/BarCodeRowWriter.h"

#include <QSqlError>
#include <QStringList>

#include "barcodeserver/BarCodeRows.h"
#include "barcodeserver/Refusal.h"
#include "db/Connection.h"

namespace tessarin::ormalind {

namespace {

constexpr int kRowsPerStatement = 100;
constexpr int kBarCodeColumnCount = 29;
constexpr int kUsageColumnCount = 4;

const QString& BarCodeHead() {
    static const QString head = QStringLiteral("INSERT INTO InventoryBarCodeSet (") +
                                kBarCodeColumns + QStringLiteral(") VALUES ");
    return head;
}

QString InsertText(const QString& head, int columns, int rows) {
    QStringList marks;
    for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
    const QString row = u'(' + marks.join(u',') + u')';
    QStringList all;
    for (int i = 0; i < rows; ++i) all << row;
    return head + all.join(u',');
}

[[noreturn]] void Fail(const QSqlQuery& query) {
    Refuse(QStringLiteral("条码写入失败：") + query.lastError().text());
}

}  // namespace

BarCodeRowWriter::BarCodeRowWriter(db::Connection& connection)
    : connection_(connection),
      fullBarCodes_(connection.Database()),
      fullUsages_(connection.Database()) {}

void BarCodeRowWriter::Add(const BarCodeSet& set) {
    barCodes_.push_back(BarCodeRowValues(set));
    if (barCodes_.size() >= kRowsPerStatement)
        Write(barCodes_, kBarCodeColumnCount, BarCodeHead(), fullBarCodes_, barCodesPrepared_);
}

void BarCodeRowWriter::AddUsage(const QString& storedText, const QString& voucherCode,
                                const QString& date) {
    usages_.push_back({storedText, QStringLiteral("01"), voucherCode, date});
    if (usages_.size() >= kRowsPerStatement) Flush();
}

void BarCodeRowWriter::Flush() {
    static const QString usageHead = QStringLiteral(
        "INSERT INTO BarCodeUsage (cBarCode, cVouchType, cVouchCode, dDate) VALUES ");
    // Barcodes first: a use names a barcode already written.
    Write(barCodes_, kBarCodeColumnCount, BarCodeHead(), fullBarCodes_, barCodesPrepared_);
    Write(usages_, kUsageColumnCount, usageHead, fullUsages_, usagesPrepared_);
}

void BarCodeRowWriter::Write(std::vector<QVariantList>& rows, int columns, const QString& head,
                             QSqlQuery& full, bool& fullPrepared) {
    if (rows.empty()) return;
    const bool isFull = rows.size() == static_cast<size_t>(kRowsPerStatement);
    QSqlQuery partial(connection_.Database());
    QSqlQuery& query = isFull ? full : partial;
    if (!isFull || !fullPrepared) {
        if (!query.prepare(InsertText(head, columns, static_cast<int>(rows.size())))) Fail(query);
        if (isFull) fullPrepared = true;
    }
    int position = 0;
    for (const QVariantList& row : rows)
        for (const QVariant& value : row) query.bindValue(position++, value);
    if (!query.exec()) Fail(query);
    rows.clear();
}

}  // namespace tessarin::ormalind
