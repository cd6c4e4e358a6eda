/*
 * Joins a table's own fields and a list of functions into one run of field numbers. Text sends a
 * number below the table's field count to the table and a higher one to the matching function.
 */
#include "common/ListTableRows.h"

namespace tessarin {

ListTableRows::ListTableRows(ormalind::BarCodeTable table)
    : table_(std::make_shared<const ormalind::BarCodeTable>(std::move(table))) {}

ListTableRows::ListTableRows(std::shared_ptr<const ormalind::TextRows> table)
    : table_(std::move(table)) {}

int ListTableRows::Field(const QString& name) const {
    const int field = table_->IndexOf(name);
    return field < 0 ? controls::kNoField : field;
}

int ListTableRows::AddDerived(std::function<QString(int row)> derive) {
    derived_.push_back(std::move(derive));
    // With five table fields (0 to 4), the first derived field gets 5 and the next 6.
    return table_->FieldCount() + int(derived_.size()) - 1;
}

int ListTableRows::AddRowNumber(int first) {
    return AddDerived([first](int row) { return QString::number(row + first); });
}

int ListTableRows::AddConstant(const QString& text) {
    return AddDerived([text](int) { return text; });
}

int ListTableRows::AddMapped(int field, std::function<QString(const QString&)> show) {
    // The field may itself be derived, because it is read through Text.
    return AddDerived(
        [this, field, show = std::move(show)](int row) { return show(Text(row, field)); });
}

QString ListTableRows::Text(int row, int field) const {
    const int fields = table_->FieldCount();
    if (field < fields) return table_->Text(row, field).trimmed();
    const std::size_t derived = std::size_t(field - fields);
    // A number past the last derived field reads as empty text.
    return derived < derived_.size() ? derived_[derived](row) : QString();
}

}  // namespace tessarin
