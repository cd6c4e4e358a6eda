/*
 * Describes a fixed-length barcode as a row of items and cuts texts by it. Cutting walks the item
 * lengths alone and does not look at the stored starts. Code that changes the items or their
 * lengths directly must call RenumberItems to bring numbers and starts back in step, and must set
 * the total length itself; AddItems does both.
 */
#include "ormalind/BarCodeRule.h"

#include <QStringList>

#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

BarCodeRule::BarCodeRule(std::shared_ptr<const DataSourceTypes> sourceTypes)
    : sourceTypes_(std::move(sourceTypes)) {}

const DataSourceTypes& BarCodeRule::SourceTypes() const {
    return sourceTypes_ ? *sourceTypes_ : *DataSourceTypes::Defaults();
}

// Null goes back to the built-in names. Names that NewItem has already written into items stay as
// they are.
void BarCodeRule::SetSourceTypes(std::shared_ptr<const DataSourceTypes> sourceTypes) {
    sourceTypes_ = std::move(sourceTypes);
}

QString BarCodeRule::ruleText() const {
    QStringList pieces;
    for (const auto& item : Items) {
        // The item's own name wins over the registry. An item named 生产日期 with related value
        // yyyymmdd, length 8 and application identifier 11 reads "(11)生产日期[yyyymmdd](8)".
        QString name =
            item->sourceName.isEmpty() ? SourceTypes().NameOf(item->sourceType) : item->sourceName;
        if (!item->relatedValue.trimmed().isEmpty())
            name += u'[' + item->relatedValue.trimmed() + u']';
        if (!item->applicationId.isEmpty()) name = u'(' + item->applicationId + u')' + name;
        pieces << name + u'(' + QString::number(item->length) + u')';
    }
    return pieces.join(u'+');
}

int BarCodeRule::itemsLength() const {
    int total = 0;
    for (const auto& item : Items) total += item->length;
    return total;
}

std::shared_ptr<RuleItem> BarCodeRule::NewItem(int code) {
    auto item = std::make_shared<RuleItem>();
    item->itemNo = static_cast<int>(Items.size()) + 1;
    // Starts count from 1: after an item with start 7 and length 8 the next begins at 15. The last
    // item's length must therefore be set before another item is appended.
    item->start = Items.empty() ? 1 : Items.back()->start + Items.back()->length;
    item->sourceType = code;
    item->sourceName = SourceTypes().NameOf(code);
    Items.push_back(item);
    return item;
}

std::shared_ptr<BarCodeParts> BarCodeRule::NewParts() const {
    auto parts = std::make_shared<BarCodeParts>();
    parts->Items.resize(Items.size());
    return parts;
}

std::shared_ptr<BarCodeParts> BarCodeRule::SplitBarCode(const QString& text) const {
    const int total = itemsLength();
    if (text.trimmed().isEmpty()) RefuseBlankBarCode();
    if (text.size() > total)
        Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("的长度") +
               QString::number(text.size()) + QStringLiteral("与规则") + Quoted(ruleId) +
               QStringLiteral("的长度") + QString::number(total) + QStringLiteral("不符"));
    // Only leading blanks may be missing from the text. With item lengths 6 and 4, "A1230001"
    // becomes "  A1230001" and is cut into "  A123" and "0001".
    const QString aligned = text.rightJustified(total, u' ');
    auto parts = std::make_shared<BarCodeParts>();
    int position = 0;
    for (const auto& item : Items) {
        parts->Items.push_back({aligned.mid(position, item->length)});
        position += item->length;
    }
    return parts;
}

// Lengths 6, 8 and 4 give the starts 1, 7 and 15.
void BarCodeRule::RenumberItems() {
    int start = 1;
    int number = 1;
    for (const auto& item : Items) {
        item->itemNo = number++;
        item->start = start;
        start += item->length;
    }
}

void BarCodeRule::AddItems(const std::vector<RuleItemShape>& shapes) {
    for (const RuleItemShape& shape : shapes) {
        auto item = NewItem(shape.sourceType);
        item->length = shape.length;
        item->relatedValue = shape.relatedValue;
        item->applicationId = shape.applicationId;
    }
    // NewItem builds on the last item's start, so a stale start among the earlier items would
    // carry on into the new ones; numbering the whole rule again removes it.
    RenumberItems();
    length = itemsLength();
}

std::shared_ptr<BarCodeRule> BarCodeRule::Clone() const {
    auto copy = std::make_shared<BarCodeRule>(sourceTypes_);
    CopyTo(*copy);
    return copy;
}

void BarCodeRule::CopyTo(BarCodeRule& target) const {
    // Copying a rule onto itself would clear Items before they are read and lose them.
    if (&target == this) return;
    target.ruleId = ruleId;
    target.ruleName = ruleName;
    target.barCodeType = barCodeType;
    target.length = length;
    target.remark = remark;
    target.sourceTypes_ = sourceTypes_;
    target.Items.clear();
    // The items are cloned, so the two rules can be edited apart, while the registry of names is
    // shared.
    for (const auto& item : Items) target.Items.push_back(item->Clone());
}

}  // namespace tessarin::ormalind
