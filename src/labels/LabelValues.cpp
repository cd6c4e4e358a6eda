#include "labels/LabelValues.h"

#include "db/Recordset.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::labels {

LabelRows::LabelRows(ormalind::ServiceRoot& root, const QString& condition, QString companyName)
    : root_(root),
      rows_(root.GetBarCodeSetManager()->List(condition)),
      company_(std::move(companyName)) {}

LabelRows::~LabelRows() = default;

bool LabelRows::Next(LabelValues& values) {
    if (rows_->Eof()) return false;
    values.barCode = rows_->Field(QStringLiteral("cbarcode")).toString();
    const QString ruleId = rows_->Field(QStringLiteral("cRuleId")).toString();
    auto known = ruleOfId_.find(ruleId);
    // A rule that no longer exists: none, and its barcodes print by their texts.
    if (known == ruleOfId_.end())
        known = ruleOfId_.insert(ruleId, root_.GetRuleManager()->LoadRule(ruleId));
    values.printedType = *known ? ormalind::PrintedTypeOf(**known, values.barCode) : QString();
    for (const LabelColumnInfo& info : LabelColumns())
        values.SetColumn(info.column,
                         info.field.isEmpty() ? company_ : rows_->Field(info.field).toString());
    rows_->MoveNext();
    return true;
}

}  // namespace tessarin::labels
