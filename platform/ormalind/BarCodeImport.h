#pragma once

#include <QString>
#include <functional>

#include "ormalind/ServiceRoot.h"

namespace tessarin::ormalind {

// What a pass over an imported file found or did.
struct ImportSummary {
    qint64 rows = 0;     // data rows read (blank rows are not counted)
    qint64 good = 0;     // rows that can be stored (check) or were stored (import)
    qint64 present = 0;  // barcodes stored already with the same values
    qint64 bad = 0;      // rows refused, each with its reason
    bool cancelled = false;
    QString encoding;    // how the file was read: "UTF-8", "GB18030" or "XLSX"
    QString reportPath;  // the report of the bad rows, empty when none was written

    // The outcome in a sentence for the user.
    QString Text(bool imported) const;
};

// Told the rows done so far, now and then; answering false stops the pass after the rows done.
using ImportProgress = std::function<bool(qint64 rowsDone)>;

// Barcodes read from an XLSX or CSV file whose first row holds the captions of the barcode
// list (a file exported from the list imports back as it was). The barcode and stock code
// columns are needed; the value columns fill or check the values the barcode's segments give.
// Each row is checked as a barcode entered by hand: the stock item in use with its rule, the
// barcode's length, characters and check digits, the codes it names, a barcode seen earlier in
// the file, and one stored already (with the same values it counts as present, with others it
// is refused). The file is read as a stream, a chunk of rows at a time.
class BarCodeImport {
public:
    BarCodeImport(const ServiceRoot& root, QString path);

    // Checks every row and stores nothing; writes the rows refused, each with its row number,
    // its values and the reason, into an XLSX report at reportPath when any was refused.
    ImportSummary Check(const QString& reportPath, const ImportProgress& progress = {});
    // Checks again and stores the good rows, a chunk of rows per transaction; rows refused are
    // left out. A pass stopped by the progress keeps the chunks stored.
    ImportSummary Import(const ImportProgress& progress = {});

    // Where the report of a file goes unless the user says otherwise: beside it.
    static QString DefaultReportPath(const QString& path);

private:
    ImportSummary Pass(bool store, const QString& reportPath, const ImportProgress& progress);

    const ServiceRoot& root_;
    QString path_;
};

}  // namespace tessarin::ormalind
