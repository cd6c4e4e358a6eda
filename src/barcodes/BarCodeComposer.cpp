/*
 * Holds one barcode while it is being made or changed: the stock item, its rule, the values and
 * the segments composed from them. SetInventory finds the rule, then NewBarCodeData or
 * LoadExisting supplies the values, SetValue passes each input to the setter for its source type,
 * and Save stores the result. The setters check the input, change a copy and hand it to Accept, so
 * values and segments change together or not at all. The changed flag records unsaved work and
 * decides whether SetInventory asks before dropping it.
 */
#include "barcodes/BarCodeComposer.h"

#include <QDate>

#include "barcodes/EntryKinds.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "core/ComponentError.h"
#include "db/Connection.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/Composition.h"
#include "ormalind/Gs1ScanParser.h"
#include "ormalind/RuleManager.h"
#include "ormalind/SegmentText.h"

namespace tessarin::barcodes {

namespace code = ormalind::SourceCode;

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// "供应商'v'不存在": the lead-in ends with the opening apostrophe.
QString NotFound(const QString& leadIn, const QString& value) {
    return leadIn + value + QStringLiteral("'不存在");
}

bool IsPresent(const QString& date) {
    return !date.trimmed().isEmpty();
}

// A date moved by whole calendar days, written "yyyy-mm-dd"; refused when the result leaves
// the years a date can be written in.
QString ShiftedDate(const QString& from, int days) {
    // A text that is not a date gives an invalid QDate, which stays invalid when days are added,
    // so the assertion refuses it along with results outside the years 1 to 9999.
    const QDate shifted = ormalind::ParseDate(from).addDays(days);
    Assert(
        shifted.isValid() && shifted.year() >= 1 && shifted.year() <= 9999,
        QStringLiteral("保质期天数") + QString::number(days) + QStringLiteral("使日期超出了范围."));
    return shifted.toString(kDateFormat);
}

// The other date follows the one given and the shelf life.
void DeriveExpiry(ormalind::BarCodeData& d) {
    d.dVDate = ShiftedDate(d.dMDate, d.iMassDate);
}
void DeriveProduction(ormalind::BarCodeData& d) {
    d.dMDate = ShiftedDate(d.dVDate, -d.iMassDate);
}

}  // namespace

void BarCodeComposer::Release() {
    services_ = {};
    item.reset();
    assignment.reset();
    rule.reset();
    data.reset();
    parts.reset();
    barCodeSet.reset();
}

ormalind::BarCodeSetManager& BarCodeComposer::BarCodes() const {
    Assert(services_.barCodes != nullptr, QStringLiteral("条码服务没有初始化"));
    return *services_.barCodes;
}

// Without the services' own source types the default names are used, so an error message can still
// name the value.
QString BarCodeComposer::DisplayName(int sourceType) const {
    return services_.sourceTypes ? services_.sourceTypes->NameOf(sourceType)
                                 : ormalind::DataSourceTypes::Defaults()->NameOf(sourceType);
}

bool BarCodeComposer::HasWarehouseInput() const {
    if (!rule) return false;
    for (const auto& ruleItem : rule->Items)
        if (ruleItem->sourceType == code::Warehouse) return true;
    return false;
}

// ---- the stock item and its rule ----

Ui& BarCodeComposer::TheUi() const {
    Assert(services_.ui != nullptr, QStringLiteral("条码生成没有用户界面"));
    return *services_.ui;
}

void BarCodeComposer::SetInventory(std::optional<InventoryRecord> next, bool prompt) {
    // Setting the same item again changes nothing and keeps the edit. Passing no item goes on even
    // when none is held, so that call always clears the rule and the values unless the user's save
    // is stopped or fails.
    const bool same = next.has_value() == item.has_value() && (!next || next->code == item->code);
    if (same && next) return;
    if (item && changed && prompt &&
        TheUi().MsgBox(QStringLiteral("条码信息已经修改，是否需要保存原有条码信息?"),
                       MsgButtons::YesNo, caption) == MsgAnswer::Yes) {
        // A save that fails, or that an edit refused by its check stops, keeps the item and
        // its changes: the window shows the item again.
        try {
            if (SaveRequested)
                SaveRequested();
            else
                Save();
        } catch (...) {
            if (InventoryChanged) InventoryChanged();
            throw;
        }
        // SaveRequested may return without having saved. A changed flag that is still set shows
        // this, and the switch to the next item is given up.
        if (changed) {
            if (InventoryChanged) InventoryChanged();
            return;
        }
    }
    item = std::move(next);
    if (InventoryChanged) InventoryChanged();
    DropRule();
    if (!item) {
        if (RuleChanged) RuleChanged();
        return;
    }
    try {
        Assert(item->discontinuationDate.trimmed().isEmpty(),
               QStringLiteral("该存货已经停用，不能用于生成条码."));
        FindRule(item->code);
    } catch (...) {
        // The new item stays set but is left without a rule. RuleChanged is raised before the
        // error goes on, so that the listener sees the cleared state.
        DropRule();
        if (RuleChanged) RuleChanged();
        throw;
    }
    if (RuleChanged) RuleChanged();
}

void BarCodeComposer::DropRule() {
    assignment.reset();
    rule.reset();
    data.reset();
    parts.reset();
    changed = false;
}

void BarCodeComposer::FindRule(const QString& stockCode) {
    Assert(services_.rules != nullptr, QStringLiteral("条码服务没有初始化"));
    const QString noRule = QStringLiteral("该存货没有设置相关的条码编码规则");
    // Both lookups finish before either member is set, so a missing rule does not leave an
    // assignment without its rule.
    auto found = services_.rules->AssignmentOf(stockCode);
    Assert(found != nullptr, noRule);
    auto foundRule = services_.rules->LoadRule(found->ruleId);
    Assert(foundRule != nullptr, noRule);
    assignment = std::move(found);
    rule = std::move(foundRule);
}

// ---- starting and taking a barcode ----

void BarCodeComposer::NewBarCodeData() {
    if (!item || !assignment || !rule) return;
    mode = EditMode::New;
    data = std::make_shared<ormalind::BarCodeData>();
    data->cInvCode = item->code;
    data->cInvName = item->name;
    data->cInvCCode = item->classCode;
    data->cInvCName = item->className;
    data->iMassDate = item->shelfLifeDays;
    parts = rule->NewParts();
    // A fresh barcode counts as unsaved from the start, so choosing another item with prompt set
    // asks about it even if no value was typed.
    changed = true;
    RefreshParts();
}

void BarCodeComposer::LoadExisting(const std::shared_ptr<ormalind::BarCodeSet>& stored) {
    Assert(stored != nullptr, QStringLiteral("barCodeSet cannot be nothing"));
    // A stored barcode can be edited only under the assignment and rule it was made with, since
    // its text is split into segments by the rule held now.
    Assert(assignment && rule && assignment->id == stored->assignmentId,
           QStringLiteral("存货条码规则分配已经改变,不能修改条码."));
    Assert(assignment->ruleId == stored->ruleId,
           QStringLiteral("存货条码规则已经改变,不能修改条码."));
    parts = rule->SplitBarCode(stored->barCode);
    // Editing works on a clone, so the stored set keeps its values and CancelEdit can load them
    // again.
    data = stored->Data->Clone();
    changed = false;
}

// Unlike Accept this reports a failure in a message box and does not throw. The previous parts are
// then kept, because the assignment to parts is never reached.
void BarCodeComposer::RefreshParts() {
    if (!data || data->cInvCode.trimmed().isEmpty()) return;
    try {
        if (!rule) FindRule(data->cInvCode.trimmed());
        parts = BarCodes().ComposeParts(*data, *rule, parts.get());
    } catch (const std::exception& e) {
        TheUi().MsgBox(DescriptionOf(e), MsgButtons::Ok, kBoxTitle);
    }
}

// ---- the values ----

void BarCodeComposer::Accept(const ormalind::BarCodeData& next) {
    if (rule) {
        // Composed before anything is taken: a value the segments cannot hold is refused.
        auto composed = BarCodes().ComposeParts(next, *rule, parts.get());
        *data = next;
        parts = std::move(composed);
        changed = true;
        return;
    }
    *data = next;
    // With no rule there is nothing to compose against, so the values are taken first and
    // RefreshParts then tries to find the rule.
    changed = true;
    RefreshParts();
}

void BarCodeComposer::SetVendor(const QString& text) {
    const QString v = text.trimmed();
    // Text equal to the value held returns before the lookup, so leaving an input unchanged
    // neither marks the barcode as changed nor raises an error.
    if (!data || v == data->cVenCode) return;
    VendorRecord found;
    Assert(services_.vendors && services_.vendors->Load(v, found),
           NotFound(QStringLiteral("供应商'"), v));
    ormalind::BarCodeData next = *data;
    next.cVenCode = v;
    Accept(next);
}

void BarCodeComposer::SetWarehouse(const QString& text) {
    const QString v = text.trimmed();
    if (!data || v == data->cWhCode) return;
    WarehouseRecord found;
    Assert(services_.warehouses && services_.warehouses->Load(v, found),
           NotFound(QStringLiteral("仓库'"), v));
    ormalind::BarCodeData next = *data;
    next.cWhCode = v;
    // A warehouse without positions cannot keep the position chosen earlier, so it is cleared in
    // the same step.
    if (!found.hasPositions) next.cPostion.clear();
    Accept(next);
}

void BarCodeComposer::SetPosition(const QString& text) {
    const QString v = text.trimmed();
    if (!data || v == data->cPostion) return;
    PositionRecord found;
    Assert(services_.positions && services_.positions->Load(v, found),
           NotFound(QStringLiteral("货位'"), v));
    ormalind::BarCodeData next = *data;
    next.cPostion = v;
    // The position decides the warehouse. If the barcode holds warehouse 01 and the position lies
    // in 02, the warehouse becomes 02, and the user is told when the rule has a warehouse segment.
    next.cWhCode = found.warehouseCode;
    // The comparison is made before Accept, which overwrites the warehouse held so far.
    const QString held = data->cWhCode.trimmed();
    const bool warehouseMoves =
        HasWarehouseInput() && !held.isEmpty() && found.warehouseCode.trimmed() != held;
    Accept(next);
    if (warehouseMoves)
        TheUi().MsgBox(QStringLiteral("由于货位变化，条码包含的仓库变为货位'") + v +
                           QStringLiteral("'所在仓库'") + found.warehouseCode +
                           QStringLiteral("'."),
                       MsgButtons::Ok, kBoxTitle);
}

void BarCodeComposer::SetUnit(const QString& text) {
    const QString v = text.trimmed();
    if (!data || v == data->cAssUnit) return;
    Assert(services_.connection != nullptr, QStringLiteral("条码服务没有初始化"));
    auto rs = services_.connection->Query(
        QStringLiteral("SELECT cGroupCode FROM ComputationUnit WHERE cComunitCode = ?"), {v});
    Assert(!rs->Eof(), NotFound(QStringLiteral("计量单位'"), v));
    const QString group = VarToStr(rs->Field(QStringLiteral("cGroupCode"))).trimmed();
    rs.reset();
    const QString itemCode = item ? item->code : data->cInvCode;
    // The unit has to belong to the item's unit group. With no item set, only a unit whose group
    // is blank passes.
    Assert(group == (item ? item->unitGroupCode.trimmed() : QString()),
           QStringLiteral("计量单位'") + v + QStringLiteral("'不属于存货'") + itemCode +
               QStringLiteral("'的计量单位组"));
    ormalind::BarCodeData next = *data;
    next.cAssUnit = v;
    Accept(next);
}

QString BarCodeComposer::SetDate(int sourceType, const QString& text) {
    const QString v = text.trimmed();
    Assert(!v.isEmpty(), DisplayName(sourceType) + QStringLiteral("不能为空"));
    const QDate date = ormalind::ParseDate(v);
    Assert(date.isValid(), text + QStringLiteral("不是正确的日期值"));
    const QString written = date.toString(kDateFormat);
    if (!data || data->ValueOf(sourceType) == v) return written;
    ormalind::BarCodeData next = *data;
    next.SetValueOf(sourceType, written);
    // The date entered stays and the other one is worked out from the shelf life. With 30 days, a
    // production date of 2024-01-31 gives the expiry date 2024-03-01; entering that expiry date
    // leads back to 2024-01-31.
    if (sourceType == code::MadeDate)
        DeriveExpiry(next);
    else
        DeriveProduction(next);
    Accept(next);
    return written;
}

void BarCodeComposer::SetShelfLife(const QString& text) {
    const QString v = text.trimmed();
    Assert(!v.isEmpty(), QStringLiteral("保质期不能为空."));
    bool ok = false;
    int days = v.toInt(&ok);
    // Text that is not a whole number is treated as 0 and so is refused by the same check as a
    // zero or negative shelf life.
    if (!ok) days = 0;
    Assert(days > 0, QStringLiteral("保质期天数必须大于0."));
    if (!data || days == data->iMassDate) return;
    ormalind::BarCodeData next = *data;
    next.iMassDate = days;
    // When a production date is present it is kept and the expiry date moves; the expiry date is
    // the fixed one only when it stands alone. With neither, just the number of days changes.
    if (IsPresent(next.dMDate))
        DeriveExpiry(next);
    else if (IsPresent(next.dVDate))
        DeriveProduction(next);
    Accept(next);
}

void BarCodeComposer::SetUserDefineValue(int sourceType, const QString& text) {
    const QString v = text.trimmed();
    if (!data || data->ValueOf(sourceType) == v) return;
    Assert(services_.sourceTypes != nullptr && services_.connection != nullptr,
           QStringLiteral("条码服务没有初始化"));
    // The source type tells which user-defined list applies, and the value must be an entry of
    // that list.
    const ormalind::UserDefineSourceInfo source =
        services_.sourceTypes->Item(sourceType)->UserDefineSource();
    auto rs = services_.connection->Query(
        QStringLiteral("SELECT cValue FROM UserDefine WHERE cID = ? AND cValue = ?"),
        {source.listId, v});
    Assert(!rs->Eof(), NotFound(source.caption + u'\'', v));
    rs.reset();
    ormalind::BarCodeData next = *data;
    next.SetValueOf(source.sourceType, v);
    Accept(next);
}

void BarCodeComposer::SetPlainValue(int sourceType, const QString& text) {
    const QString v = text.trimmed();
    if (!data || data->ValueOf(sourceType) == v) return;
    ormalind::BarCodeData next = *data;
    next.SetValueOf(sourceType, v);
    Accept(next);
}

bool BarCodeComposer::TakeGs1Scan(const QString& text) {
    // Returning false means the text was not taken as a scan and nothing has changed, so the
    // caller can treat it as ordinary input.
    if (!rule || !data || !parts || !ormalind::IsGs1ElementStringType(rule->barCodeType) ||
        !ormalind::IsGs1Scan(text))
        return false;
    const QString stored = ormalind::StoredTextOfScan(*rule, text);
    ormalind::BarCodeData next = *data;
    // Decoding writes into the copy, so a scan that cannot be decoded or composed leaves the
    // present barcode as it was.
    BarCodes().DecodeBarCode(stored, *rule, next);
    // The scanned segments stand for those a user may overwrite (serials, manual items).
    auto composed = BarCodes().ComposeParts(next, *rule, rule->SplitBarCode(stored).get());
    *data = next;
    parts = std::move(composed);
    changed = true;
    return true;
}

QString BarCodeComposer::SetValue(int sourceType, const QString& text) {
    switch (sourceType) {
        case code::Vendor:
            SetVendor(text);
            break;
        case code::Warehouse:
            SetWarehouse(text);
            break;
        case code::Position:
            SetPosition(text);
            break;
        case code::Unit:
            SetUnit(text);
            break;
        case code::MadeDate:
        case code::ExpiryDate:
            // Dates return their normalised form, yyyy-MM-dd, for the input to show; the other
            // types return the trimmed text.
            return SetDate(sourceType, text);
        case code::ShelfLife:
            SetShelfLife(text);
            break;
        default:
            if (code::IsFree(sourceType))
                SetUserDefineValue(sourceType, text);
            else
                SetPlainValue(sourceType, text);
            break;
    }
    return text.trimmed();
}

// ---- saving ----

// A price, a date or a shelf life is part of what the barcode says: one left blank is refused
// by its item's name, as a blank typed one is.
void BarCodeComposer::CheckRequiredValues() const {
    if (!rule || !data) return;
    const auto blank = ormalind::BlankRequiredValue(*rule, *data);
    // The inner test keeps *blank from being read when no value is missing.
    Assert(!blank, blank ? DisplayName(*blank) + QStringLiteral("不能为空") : QString());
}

// Does nothing without values, segments and an assignment. The mode chooses between creating and
// modifying, and becomes Modify afterwards, so a second save changes the same barcode and does not
// create another.
void BarCodeComposer::Save() {
    if (!data || !parts || !assignment) return;
    CheckRequiredValues();
    std::shared_ptr<ormalind::BarCodeSet> stored;
    if (mode == EditMode::New) {
        stored = BarCodes().CreateBarCode(*data, *parts, *assignment);
        barCodeSet = stored;
    } else if (mode == EditMode::Modify && barCodeSet) {
        stored = BarCodes().ModifyBarCode(barCodeSet->barCode, *data, *parts, *assignment);
        // The result is copied into the existing object, so whoever shares barCodeSet sees the new
        // values. Its old barcode text has already served as the key for the change.
        stored->CopyTo(*barCodeSet);
    } else {
        return;
    }
    // The values and segments become those stored, the serial number the server gave
    // included, so that the next save changes exactly this barcode.
    data = barCodeSet->Data->Clone();
    if (rule) parts = rule->SplitBarCode(barCodeSet->barCode);
    changed = false;
    mode = EditMode::Modify;
}

void BarCodeComposer::CancelEdit() {
    if (!changed) return;
    // Cancelling a new barcode drops the item too, with prompt off so that no question to save
    // appears. An existing one is split and cloned again from the stored set.
    if (mode == EditMode::New)
        SetInventory(std::nullopt, false);
    else if (barCodeSet)
        LoadExisting(barCodeSet);
    changed = false;
}

// Joins the segments in rule order, each passed to PadLeft with its item's length and a blank as
// filler. The rule sets the number of segments: with three items and only two segments, the third
// is treated as empty text.
QString BarCodeComposer::FullBarCodeText(const ormalind::BarCodeParts& segments,
                                         const ormalind::BarCodeRule& barCodeRule) {
    QString text;
    for (std::size_t i = 0; i < barCodeRule.Items.size(); ++i) {
        const QString segment = i < segments.Items.size() ? segments.Items[i].value : QString();
        text += PadLeft(segment, std::int16_t(barCodeRule.Items[i]->length), QStringLiteral(" "));
    }
    return text;
}

}  // namespace tessarin::barcodes
