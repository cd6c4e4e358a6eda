#include "BarCodeCommands.h"

#include <QFileInfo>

#include "core/ComponentError.h"
#include "db/Connection.h"
#include "ormalind/BarCodeImport.h"
#include "ormalind/ServiceRoot.h"
#include "ormalind/StockRule.h"

namespace tessarin::admin {

namespace ormalind = tessarin::ormalind;

QString GenerateBarcodes(db::Connection& connection, const GenerateRequest& request,
                         const std::function<void(qint64, qint64)>& progress) {
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    const ormalind::StockRule stock = ormalind::FindStockRule(root, request.stockCode.trimmed());
    if (!stock.refusal.isEmpty()) throw ComponentError(QStringLiteral("Ormalind"), stock.refusal);
    ormalind::BarCodeData data;
    data.cInvCode = request.stockCode.trimmed();
    data.iMassDate = stock.shelfLifeDays;
    data.cBatch = request.batch;
    data.dMDate = request.production;
    data.dVDate = request.expiry;
    data.fUnitCost = request.price;
    data.cVenCode = request.vendor;
    data.cWhCode = request.warehouse;
    data.cPostion = request.position;
    data.cAssUnit = request.unit;
    // The expiry date follows from the production date and the shelf life, as on entry.
    const QDate made = QDate::fromString(data.dMDate, Qt::ISODate);
    if (data.dVDate.isEmpty() && made.isValid() && data.iMassDate > 0)
        data.dVDate = made.addDays(data.iMassDate).toString(Qt::ISODate);
    auto manager = root.GetBarCodeSetManager();
    const auto parts = manager->ComposeParts(data, *stock.rule, nullptr);
    const qint64 stored =
        manager->CreateBarCodes(data, *parts, *stock.assignment, request.count, [&](qint64 done) {
            if (progress) progress(done, request.count);
            return true;
        });
    return QStringLiteral("已为存货'%1'生成%2个条码（规则'%3'）")
        .arg(data.cInvCode)
        .arg(stored)
        .arg(stock.rule->ruleId);
}

QString ImportBarcodes(db::Connection& connection, const QString& file, ImportMode mode,
                       const QString& reportPath,
                       const std::function<void(const QString&, qint64)>& rowsDone) {
    if (!QFileInfo(file).isFile())
        throw ComponentError(QStringLiteral("Admin"), QStringLiteral("文件'%1'不存在").arg(file));
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    ormalind::BarCodeImport import(root, file);
    const QString report =
        reportPath.isEmpty() ? ormalind::BarCodeImport::DefaultReportPath(file) : reportPath;
    const auto tell = [&](const QString& stage) {
        return [&, stage](qint64 rows) {
            if (rowsDone) rowsDone(stage, rows);
            return true;
        };
    };
    const ormalind::ImportSummary checked = import.Check(report, tell(QStringLiteral("已检查")));
    QString text = QStringLiteral("文件编码：%1。").arg(checked.encoding) + checked.Text(false);
    if (mode == ImportMode::CheckOnly) return text;
    if (mode == ImportMode::AllOrNothing && checked.bad > 0)
        return text + QStringLiteral("\n有错误的行，没有导入任何条码。");
    if (checked.good == 0) return text + QStringLiteral("\n没有需要导入的条码。");
    const ormalind::ImportSummary imported = import.Import(tell(QStringLiteral("已导入")));
    return text + u'\n' + imported.Text(true);
}

}  // namespace tessarin::admin
