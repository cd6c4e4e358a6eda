/*
 * Keeps the data-source types a rule item can have and decides whether an item fits its type.
 * Names are gathered in a map from code to name, starting with the built-in ones; loading lays the
 * database names over them, and the default and the loaded registry are made from such a map in
 * the same way. An item is checked by its type: first its length and related value, then, when a
 * barcode type is given, whether that symbology can hold it. A failed check ends in a refusal that
 * names the item by its label.
 */
#include "ormalind/DataSourceTypes.h"

#include "db/Connection.h"
#include "ormalind/BarCodeData.h"
#include "ormalind/Refusal.h"
#include "ormalind/SegmentText.h"
#include "ormalind/Symbology.h"

namespace tessarin::ormalind {

namespace {

// The longest serial number that still fits a 64-bit counter.
constexpr int kMaxSerialLength = 18;

// The lists are numbered from 1: code 13 gives "1" and code 22 gives "10", the text that the list
// has as its cID.
QString FreeListId(int code) {
    return QString::number(code - SourceCode::FirstFree + 1);
}

std::map<int, QString> BuiltInNames() {
    std::map<int, QString> names = {
        {1, QStringLiteral("存货编码")}, {2, QStringLiteral("供应商")},
        {3, QStringLiteral("仓库")},     {4, QStringLiteral("货位")},
        {5, QStringLiteral("批号")},     {6, QStringLiteral("计量单位")},
        {7, QStringLiteral("单价")},     {8, QStringLiteral("生产日期")},
        {9, QStringLiteral("失效日期")}, {10, QStringLiteral("保质期")},
        {11, QStringLiteral("固定值")},  {12, QStringLiteral("手工录入")},
        {23, QStringLiteral("流水号")},  {24, QStringLiteral("未定义")},
        {25, QStringLiteral("校验位")},
    };
    // Fills the gap between the fixed codes 12 and 23.
    for (int code = SourceCode::FirstFree; code <= SourceCode::LastFree; ++code)
        names[code] = QStringLiteral("自由项") + FreeListId(code);
    return names;
}

// The map runs by ascending code, which gives the registry its code order. A type that is not a
// free item gets an empty list id.
std::shared_ptr<const DataSourceTypes> FromNames(const std::map<int, QString>& names) {
    std::vector<std::shared_ptr<const DataSourceType>> types;
    for (const auto& [code, name] : names)
        types.push_back(std::make_shared<DataSourceType>(
            code, name, SourceCode::IsFree(code) ? FreeListId(code) : QString()));
    return std::make_shared<DataSourceTypes>(std::move(types));
}

}  // namespace

DataSourceType::DataSourceType(int code, QString name, QString listId)
    : sourceName(std::move(name)), sourceType(code), listId_(std::move(listId)) {}

bool DataSourceType::IsUserDefine() const {
    return SourceCode::IsFree(sourceType);
}

UserDefineSourceInfo DataSourceType::UserDefineSource() const {
    if (!IsUserDefine())
        Refuse(QStringLiteral("数据源类型") + Quoted(sourceName) + QStringLiteral("不是自定义项"));
    return {sourceType, sourceName, listId_};
}

// The first failing test ends the check, so a refusal gives one reason. Types without a case
// below, such as the stock code or the batch, need nothing but a positive length.
void DataSourceType::CheckItem(const RuleItem& item) const {
    // The label is only written into a refusal.
    const auto label = [&] { return ItemLabel(Named(item)); };
    if (item.length <= 0) Refuse(label() + QStringLiteral("的长度必须大于0"));
    const QString related = item.relatedValue.trimmed();
    switch (sourceType) {
        case SourceCode::UnitPrice:
            // The size is tested first, so related[0] is not read from an empty text.
            if (related.size() != 1 || related[0] < u'0' || related[0] > u'9')
                Refuse(label() + QStringLiteral("的小数位数") + Quoted(item.relatedValue) +
                       QStringLiteral("必须是一位数字"));
            break;
        case SourceCode::MadeDate:
        case SourceCode::ExpiryDate: {
            // The format alone decides the length: yymm needs 4, so yymm in an item of length 6 is
            // refused.
            const int needed = DateFormatLength(related);
            if (needed == 0)
                Refuse(label() + QStringLiteral("的日期格式") + Quoted(item.relatedValue) +
                       QStringLiteral("不正确，应为yyyymmdd、yymmdd、yyyymm或yymm"));
            if (needed != item.length)
                Refuse(label() + QStringLiteral("的日期格式") + Quoted(related) +
                       QStringLiteral("需要长度") + QString::number(needed) +
                       QStringLiteral("，而不是") + QString::number(item.length));
            break;
        }
        case SourceCode::ShelfLife:
            if (!IsShelfLifeUnit(related))
                Refuse(label() + QStringLiteral("的保质期单位") + Quoted(item.relatedValue) +
                       QStringLiteral("必须是天数、月数或年数"));
            break;
        case SourceCode::Constant:
        case SourceCode::Manual:
            // Measured untrimmed, unlike the cases above, because blanks around the value take up
            // room too: "690" with one blank in front needs a length of 4.
            if (item.relatedValue.size() > item.length)
                Refuse(label() + QStringLiteral("的相关值") + Quoted(item.relatedValue) +
                       QStringLiteral("超过了长度") + QString::number(item.length));
            break;
        case SourceCode::CheckDigit:
            if (item.length != 1) Refuse(label() + QStringLiteral("的长度必须是1"));
            break;
        case SourceCode::Serial:
            // Eighteen nines stay below the 64-bit limit of about 9.22e18; nineteen nines would
            // exceed it.
            if (item.length > kMaxSerialLength)
                Refuse(label() + QStringLiteral("的长度不能超过") +
                       QString::number(kMaxSerialLength));
            break;
        default:
            break;
    }
}

void DataSourceType::CheckItem(const RuleItem& item, const QString& barCodeType) const {
    // Goes first, so the symbology check sees an item whose length and related value already fit
    // its type.
    CheckItem(item);
    if (item.sourceName.isEmpty())
        CheckItemSymbology(Named(item), barCodeType);
    else
        CheckItemSymbology(item, barCodeType);
}

RuleItem DataSourceType::Named(RuleItem item) const {
    if (item.sourceName.isEmpty()) item.sourceName = sourceName;
    return item;
}

DataSourceTypes::DataSourceTypes(std::vector<std::shared_ptr<const DataSourceType>> types)
    : types_(std::move(types)) {
    // emplace keeps the first type of a repeated code, so a lookup finds that one while types_
    // still lists both.
    for (const auto& type : types_) byCode_.emplace(type->sourceType, type);
}

std::shared_ptr<const DataSourceTypes> DataSourceTypes::Defaults() {
    // Built once, on the first call, and shared by later callers.
    static const std::shared_ptr<const DataSourceTypes> defaults = FromNames(BuiltInNames());
    return defaults;
}

std::shared_ptr<const DataSourceTypes> DataSourceTypes::Load(db::Connection& connection) {
    std::map<int, QString> names = BuiltInNames();
    for (auto rs = connection.Query(QStringLiteral("SELECT iType, cName FROM DataSourceType"));
         !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Field(QStringLiteral("cName")).toString().trimmed();
        // A blank name leaves the built-in one in place; a code that is not built in is added.
        if (!name.isEmpty()) names[rs->Field(QStringLiteral("iType")).toInt()] = name;
    }
    // Must follow the type names: a list caption then wins over a DataSourceType name for the same
    // free code.
    for (auto rs = connection.Query(QStringLiteral("SELECT cID, cCaption FROM UserDefineSet"));
         !rs->Eof(); rs->MoveNext()) {
        bool ok = false;
        const int k = rs->Field(QStringLiteral("cID")).toString().trimmed().toInt(&ok);
        const QString caption = rs->Field(QStringLiteral("cCaption")).toString().trimmed();
        // A cID that is no number or lies outside 1 to 10 is skipped; "3" names code 15.
        if (ok && k >= 1 && k <= 10 && !caption.isEmpty())
            names[SourceCode::FirstFree + k - 1] = caption;
    }
    return FromNames(names);
}

// The reference points into the registry, so a caller that outlives the registry must copy the
// pointer.
const std::shared_ptr<const DataSourceType>& DataSourceTypes::Item(int code) const {
    const auto found = byCode_.find(code);
    if (found == byCode_.end())
        Refuse(QStringLiteral("数据源类型") + Quoted(QString::number(code)) +
               QStringLiteral("不存在"));
    return found->second;
}

// An unknown code gives an empty name here, where Item refuses.
QString DataSourceTypes::NameOf(int code) const {
    const auto found = byCode_.find(code);
    return found == byCode_.end() ? QString() : found->second->sourceName;
}

}  // namespace tessarin::ormalind
