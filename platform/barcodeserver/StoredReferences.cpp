#include "barcodeserver/StoredReferences.h"

#include "barcodeserver/Refusal.h"
#include "barcodeserver/Rows.h"
#include "barcodeserver/SegmentText.h"
#include "db/Connection.h"

namespace tessarin::ormalind {

namespace {

void Require(db::Connection& connection, const QString& what, const QString& sql,
             const QVariantList& params, const QString& value) {
    if (!HasRow(connection, sql, params)) Refuse(what + Quoted(value) + QStringLiteral("不存在"));
}

void NormaliseDate(QString& date, const QString& what) {
    if (date.trimmed().isEmpty()) {
        date.clear();
        return;
    }
    const QDate parsed = ParseDate(date);
    if (!parsed.isValid()) Refuse(what + Quoted(date) + QStringLiteral("不是正确的日期值"));
    date = parsed.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

void FillStockItem(db::Connection& connection, BarCodeData& data) {
    data.cInvCode = data.cInvCode.trimmed();
    if (data.cInvCode.isEmpty()) Refuse(QStringLiteral("存货不能为空"));
    auto rs = connection.Query(
        QStringLiteral("SELECT Inventory.cInvName, Inventory.cInvStd, Inventory.cInvCCode,"
                       " InventoryClass.cInvCName FROM Inventory LEFT JOIN InventoryClass"
                       " ON InventoryClass.cInvCCode = Inventory.cInvCCode"
                       " WHERE Inventory.cInvCode = ?"),
        {data.cInvCode});
    if (rs->Eof())
        Refuse(QStringLiteral("存货") + Quoted(data.cInvCode) + QStringLiteral("不存在"));
    data.cInvName = TextOf(rs->Value(0));
    data.cInvStd = TextOf(rs->Value(1));
    data.cInvCCode = TextOf(rs->Value(2));
    data.cInvCName = TextOf(rs->Value(3));
}

void CheckReferences(db::Connection& connection, BarCodeData& data, const DataSourceTypes& types) {
    NormaliseDate(data.dMDate, types.NameOf(SourceCode::MadeDate));
    NormaliseDate(data.dVDate, types.NameOf(SourceCode::ExpiryDate));
    const auto check = [&](QString& value, const QString& what, const QString& sql) {
        value = value.trimmed();
        if (!value.isEmpty()) Require(connection, what, sql, {value}, value);
    };
    check(data.cVenCode, QStringLiteral("供应商"),
          QStringLiteral("SELECT 1 FROM Vendor WHERE cVenCode = ?"));
    check(data.cWhCode, QStringLiteral("仓库"),
          QStringLiteral("SELECT 1 FROM Warehouse WHERE cWhCode = ?"));
    check(data.cPostion, QStringLiteral("货位"),
          QStringLiteral("SELECT 1 FROM Position WHERE cPosCode = ?"));
    check(data.cAssUnit, QStringLiteral("计量单位"),
          QStringLiteral("SELECT 1 FROM ComputationUnit WHERE cComunitCode = ?"));
    for (int code = SourceCode::FirstFree; code <= SourceCode::LastFree; ++code) {
        QString& value = data.cFree[code - SourceCode::FirstFree];
        value = value.trimmed();
        if (value.isEmpty()) continue;
        const auto source = types.Item(code)->UserDefineSource();
        Require(connection, source.caption,
                QStringLiteral("SELECT 1 FROM UserDefine WHERE cID = ? AND cValue = ?"),
                {source.listId, value}, value);
    }
}

}  // namespace tessarin::ormalind
