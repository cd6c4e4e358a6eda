/*
 * Looks up a stock item and walks from it to its assignment and rule, stopping at the first thing
 * missing and putting that into the refusal text.
 */
#include "ormalind/StockRule.h"

#include <QDate>

#include "db/Connection.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::ormalind {

StockRule FindStockRule(const ServiceRoot& root, const QString& stockCode) {
    StockRule found;
    const QString item = QStringLiteral("存货") + Quoted(stockCode);
    auto rs = root.Context().Db().Query(
        QStringLiteral("SELECT dEDate, iMassDate FROM Inventory WHERE cInvCode = ?"), {stockCode});
    // Each branch relies on the ones before it having passed: the rule is loaded only through an
    // assignment that was found. An end date equal to the work date already refuses; one day later
    // still passes.
    if (rs->Eof()) {
        found.refusal = item + QStringLiteral("不存在");
    } else if (const QDate end = QDate::fromString(TextOf(rs->Value(0)).left(10), Qt::ISODate);
               end.isValid() && end <= root.Context().WorkDate()) {
        found.refusal = item + QStringLiteral("已经停用，不能用于生成条码.");
    } else if (!(found.assignment = root.GetRuleManager()->AssignmentOf(stockCode))) {
        found.refusal = item + QStringLiteral("没有设置相关的条码编码规则");
    } else if (!(found.rule = root.GetRuleManager()->LoadRule(found.assignment->ruleId))) {
        found.refusal = QStringLiteral("找不到条码规则") + Quoted(found.assignment->ruleId);
    }
    // Filled in for a refused item too, as long as its row exists.
    if (!rs->Eof()) found.shelfLifeDays = rs->Value(1).toInt();
    return found;
}

}  // namespace tessarin::ormalind
