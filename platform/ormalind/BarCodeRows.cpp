/*
 * Maps a barcode to its row in InventoryBarCodeSet and back. One column list drives both write
 * statements, while the values are bound and read back purely by position. Prices go through
 * PriceValue on the way in and PriceText on the way out, so the rest of the program handles them
 * as text.
 */
#include "ormalind/BarCodeRows.h"

#include <QStringList>

#include "db/Connection.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"

namespace tessarin::ormalind {

// The order is a contract: BarCodeRowValues lists its values in it and BarCodeSetFromRow reads the
// fixed positions 0 to 28, so a column added or moved here must change in both. The statement
// builders count and split at the commas, so a comma may stand only between two names.
const QString kBarCodeColumns = QStringLiteral(
    "cBarCode, cInvCode, cInvName, cInvCCode, cInvCName, cInvStd, cAssUnit, cBatch, dMDate, dVDate,"
    " iMassDate, cVenCode, cWhCode, cPostion, fUnitCost, cFree1, cFree2, cFree3, cFree4, cFree5,"
    " cFree6, cFree7, cFree8, cFree9, cFree10, dCreateDate, bAbandon, cRuleId, cAssignId");

QVariantList BarCodeRowValues(const BarCodeSet& set) {
    const BarCodeData& d = *set.Data;
    // The ten free values follow at positions 15 to 24 and the last four at 25 to 28, which is why
    // they are appended in two further steps.
    QVariantList values = {set.barCode,
                           d.cInvCode,
                           d.cInvName,
                           d.cInvCCode,
                           d.cInvCName,
                           d.cInvStd,
                           NullIfBlank(d.cAssUnit),
                           NullIfBlank(d.cBatch),
                           NullIfBlank(d.dMDate),
                           NullIfBlank(d.dVDate),
                           d.iMassDate,
                           NullIfBlank(d.cVenCode),
                           NullIfBlank(d.cWhCode),
                           NullIfBlank(d.cPostion),
                           PriceValue(d.fUnitCost)};
    for (const QString& free : d.cFree) values << NullIfBlank(free);
    values << set.createDate << (set.abandoned ? 1 : 0) << set.ruleId << set.assignmentId;
    return values;
}

QString PriceText(const QVariant& stored) {
    if (stored.isNull()) return {};
    // Ten decimals are written, then trailing zeros dropped: 12.5 goes from "12.5000000000" to
    // "12.5", and 100 from "100.0000000000" over "100." to "100". The decimal point stops the
    // loop, so zeros of the whole part stay.
    QString text = QString::number(stored.toDouble(), 'f', 10);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

QVariant PriceValue(const QString& price) {
    if (price.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::Double));
    bool ok = false;
    const double value = price.trimmed().toDouble(&ok);
    if (!ok) Refuse(QStringLiteral("单价") + Quoted(price) + QStringLiteral("不是正确的数值"));
    return value;
}

std::shared_ptr<BarCodeSet> BarCodeSetFromRow(const db::Recordset& row) {
    auto set = std::make_shared<BarCodeSet>();
    const auto text = [&](int i) { return TextOf(row.Value(i)); };
    BarCodeData& d = *set->Data;
    set->barCode = text(0);
    d.cInvCode = text(1);
    d.cInvName = text(2);
    d.cInvCCode = text(3);
    d.cInvCName = text(4);
    d.cInvStd = text(5);
    d.cAssUnit = text(6);
    d.cBatch = text(7);
    d.dMDate = text(8);
    d.dVDate = text(9);
    d.iMassDate = row.Value(10).toInt();
    d.cVenCode = text(11);
    d.cWhCode = text(12);
    d.cPostion = text(13);
    d.fUnitCost = PriceText(row.Value(14));
    for (int k = 0; k < 10; ++k) d.cFree[k] = text(15 + k);
    set->createDate = text(25);
    // A null flag reads as 0 and so as not retired.
    set->abandoned = row.Value(26).toInt() == 1;
    set->ruleId = text(27);
    set->assignmentId = text(28);
    return set;
}

void InsertBarCodeRow(db::Connection& connection, const BarCodeSet& set,
                      const db::FailureHandler& onFailure) {
    static const QString sql = [] {
        QStringList marks;
        // The 28 commas of the list give 29 marks, one per column.
        for (int i = 0; i < kBarCodeColumns.count(u',') + 1; ++i) marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO InventoryBarCodeSet (") + kBarCodeColumns +
               QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    }();
    connection.ExecuteLater(sql, BarCodeRowValues(set), onFailure);
}

void UpdateBarCodeRow(db::Connection& connection, const QString& oldText, const BarCodeSet& set) {
    static const QString sql = [] {
        QStringList assignments;
        // The names are split at bare commas and keep the blank after them, hence the trim.
        for (const QString& column : kBarCodeColumns.split(u','))
            assignments << column.trimmed() + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE InventoryBarCodeSet SET ") + assignments.join(u',') +
               QStringLiteral(" WHERE cBarCode = ?");
    }();
    QVariantList values = BarCodeRowValues(set);
    // The old text is bound last because its mark stands in the WHERE clause, after the marks of
    // the SET list. The new text is already bound first, as the value of cBarCode.
    values << oldText;
    connection.Execute(sql, values);
}

}  // namespace tessarin::ormalind
