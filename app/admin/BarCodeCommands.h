#pragma once

#include <QString>
#include <functional>

#include "core/Export.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::admin {

// What `generate` makes: count barcodes of the stock item with these values.
struct GenerateRequest {
    QString stockCode;
    qint64 count = 0;
    QString batch, production, expiry, price, vendor, warehouse, position, unit;
};

// Stores the barcodes and answers the sentence that tells how many; progress is told the
// barcodes stored so far after each transaction.
TESSARIN_EXPORT QString
GenerateBarcodes(db::Connection& connection, const GenerateRequest& request,
                 const std::function<void(qint64 stored, qint64 count)>& progress);

// Refuses an output file (what names it: 错误报告, 标签文件) that would be written over the
// account's database files.
TESSARIN_EXPORT void RefuseOutputOverAccount(const QString& what, const QString& output,
                                             const db::Connection& connection);

enum class ImportMode {
    CheckOnly,    // the dry run and its report
    GoodRows,     // the dry run, then the good rows
    AllOrNothing  // the dry run, then every row, or none when one is bad
};

// What an import did, in sentences; refused when all or nothing was asked and a row is bad,
// so that nothing was imported.
struct ImportOutcome {
    QString text;
    bool refused = false;
};

// Imports a file; the report of bad rows goes to reportPath (empty: beside the file).
// rowsDone is told the rows read so far.
TESSARIN_EXPORT ImportOutcome ImportBarcodes(
    db::Connection& connection, const QString& file, ImportMode mode, const QString& reportPath,
    const std::function<void(const QString& stage, qint64 rows)>& rowsDone);

}  // namespace tessarin::admin
