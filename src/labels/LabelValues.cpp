/*
 * Supplies the values of labels one row at a time, either from a recordset opened for a condition
 * or from chosen rows of a list already shown. The constructor used decides the source, and Next()
 * branches on whether there is a list. Both branches find the field positions once, then hand
 * Fill() a small function that reads a field by position, so the filling is written once. Rules
 * are kept by their id, because many barcodes can share one.
 */
#include "labels/LabelValues.h"

#include "db/Recordset.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"
#include "ormalind/TextRows.h"

namespace tessarin::labels {

LabelRows::LabelRows(ormalind::ServiceRoot& root, const QString& condition, QString companyName)
    : root_(root),
      rows_(root.GetBarCodeSetManager()->List(condition)),
      company_(std::move(companyName)) {}

LabelRows::LabelRows(ormalind::ServiceRoot& root, std::shared_ptr<const ormalind::TextRows> list,
                     std::vector<int> chosen, QString companyName)
    : root_(root),
      list_(std::move(list)),
      chosen_(std::move(chosen)),
      company_(std::move(companyName)) {}

// Defined here, where db::Recordset is complete; the header only declares it, and the unique_ptr
// needs the whole type to delete it.
LabelRows::~LabelRows() = default;

bool LabelRows::Next(LabelValues& values) {
    if (list_) {
        const int count = chosen_.empty() ? list_->RowCount() : int(chosen_.size());
        if (next_ >= count) return false;
        // `next_` counts labels, not list rows. With `chosen_` {4, 7} the calls give row 4, then
        // row 7, then false; with it empty they give rows 0, 1, 2 and so on.
        const int row = chosen_.empty() ? next_ : chosen_[size_t(next_)];
        ++next_;
        // An index outside the list ends the run. Sample() relies on this: it asks for row 0, and
        // an empty list answers false.
        if (row < 0 || row >= list_->RowCount()) return false;
        FindFields([&](const QString& field) { return list_->IndexOf(field); });
        Fill(values, [&](int index) { return list_->Text(row, index); });
        return true;
    }
    if (rows_->Eof()) return false;
    FindFields([&](const QString& field) {
        const int index = rows_->IndexOf(field);
        // A field the statement lacks is the recordset's own error, naming it.
        if (index < 0) rows_->Field(field);
        return index;
    });
    Fill(values, [&](int index) { return rows_->Value(index).toString(); });
    rows_->MoveNext();
    return true;
}

void LabelRows::FindFields(const std::function<int(const QString& field)>& indexOf) {
    // The positions are kept from the first row on, which holds because an object reads from one
    // source only.
    if (!fieldIndexes_.empty()) return;
    fieldIndexes_.push_back(indexOf(QStringLiteral("cbarcode")));
    fieldIndexes_.push_back(indexOf(QStringLiteral("cRuleId")));
    for (const LabelColumnInfo& info : LabelColumns())
        fieldIndexes_.push_back(info.field.isEmpty() ? -1 : indexOf(info.field));
}

// Reads `fieldIndexes_` in the order FindFields() wrote it: 0 is the barcode, 1 the rule id, and
// from 2 on the entries follow LabelColumns(). A change to one order must be made in both methods.
void LabelRows::Fill(LabelValues& values, const std::function<QString(int index)>& valueAt) {
    values.barCode = valueAt(fieldIndexes_[0]);
    const QString ruleId = valueAt(fieldIndexes_[1]);
    auto known = ruleOfId_.find(ruleId);
    // A rule that no longer exists: none, and its barcodes print by their texts.
    if (known == ruleOfId_.end())
        known = ruleOfId_.insert(ruleId, root_.GetRuleManager()->LoadRule(ruleId));
    values.printedType = *known ? ormalind::PrintedTypeOf(**known, values.barCode) : QString();
    size_t next = 2;
    for (const LabelColumnInfo& info : LabelColumns()) {
        const int index = fieldIndexes_[next++];
        values.SetColumn(info.column, info.field.isEmpty() ? company_ : valueAt(index));
    }
}

LabelValues LabelRows::Sample(ormalind::ServiceRoot& root, QString companyName) {
    LabelValues values;
    // Only the first page of the list is read.
    LabelRows first(root, root.GetBarCodeSetManager()->ListPages(), {0}, companyName);
    // The made-up values below are used only when the list gives no row; columns not set there
    // stay empty.
    if (first.Next(values)) return values;
    values.barCode = QStringLiteral("6901234567892");
    values.printedType = QStringLiteral("EAN-13");
    values.SetColumn(LabelColumn::StockCode, QStringLiteral("01001"));
    values.SetColumn(LabelColumn::StockName, QStringLiteral("示例存货"));
    values.SetColumn(LabelColumn::ModelAndSize, QStringLiteral("500毫升"));
    values.SetColumn(LabelColumn::Unit, QStringLiteral("瓶"));
    values.SetColumn(LabelColumn::Batch, QStringLiteral("B2401"));
    values.SetColumn(LabelColumn::ProductionDate, QStringLiteral("2024-01-15"));
    values.SetColumn(LabelColumn::ExpiryDate, QStringLiteral("2026-01-14"));
    values.SetColumn(LabelColumn::UnitCost, QStringLiteral("12.50"));
    values.SetColumn(LabelColumn::CompanyName, companyName);
    return values;
}

}  // namespace tessarin::labels
