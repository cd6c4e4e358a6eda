/*
 * Turns what the user typed or picked in the barcode filter into fragments of SQL text. Each
 * function only returns its piece; the caller joins the pieces into a condition.
 */
#include "barcodes/BarCodeFilterSql.h"

#include <QDate>
#include <QLocale>
#include <cmath>

#include "common/Helpers.h"
#include "db/StatementText.h"

namespace tessarin::barcodes {

QString DateLiteral(const QString& text) {
    static const QString formats[] = {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d"),
                                      QStringLiteral("yyyy.M.d"), QStringLiteral("yyyyMMdd")};
    const QString typed = text.trimmed();
    for (const QString& format : formats) {
        // The formats exclude one another by separator, so 2026/1/5 fails the first, fits the
        // second and becomes '2026-01-05'.
        const QDate date = QDate::fromString(typed, format);
        if (date.isValid()) return db::SqlLiteral(date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    return db::SqlLiteral(typed);
}

QString DecimalLiteral(const QString& text) {
    double value = VarToDbl(text.trimmed());
    // Infinity and NaN have no numeric literal in SQL, so they become 0.
    if (!std::isfinite(value)) value = 0;
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString WholeNumberLiteral(const QString& text) {
    return QString::number(VarToLng(text.trimmed()));
}

QString AbandonCondition(AbandonChoice choice) {
    switch (choice) {
        case AbandonChoice::Abandoned:
            return QStringLiteral("InventoryBarCodeSet.bAbandon=1");
        case AbandonChoice::NotAbandoned:
            // Comparing null with <> does not yield true, so rows with a null flag need their own
            // test.
            return QStringLiteral(
                "(InventoryBarCodeSet.bAbandon is null or InventoryBarCodeSet.bAbandon <>1)");
        case AbandonChoice::All:
            break;
    }
    return {};
}

}  // namespace tessarin::barcodes
