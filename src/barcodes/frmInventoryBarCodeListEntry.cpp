// The barcode list's entry in the grid: a barcode typed or scanned into a new row, its stock
// item chosen in the next cell, the barcode read by the item's rule, and the row stored.
#include "barcodes/EntryPickLists.h"
#include "barcodes/frmInventoryBarCodeList.h"
#include "barcodeserver/BarCodeSetManager.h"
#include "barcodeserver/RuleManager.h"
#include "barcodeserver/ServiceRoot.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Keys.h"

namespace tessarin {

using namespace barcodes;

bool frmInventoryBarCodeList::IsPendingRow(int row) const {
    return row > 0 && row < sgBarCodes.Rows() && RowState(row) != RowStateKind::Stored;
}

void frmInventoryBarCodeList::PutBackToLastRow() {
    if (IsPendingRow(lastRow) && sgBarCodes.Row() != lastRow) sgBarCodes.SetRow(lastRow);
}

void frmInventoryBarCodeList::AddRow() {
    if (sgBarCodes.CommitEdit() == 1) return;
    Assert(editRight, QStringLiteral("您没有生成条码的权限."));
    // A row still being entered is stored first, so that a new row never leaves one behind.
    if (IsPendingRow(lastRow)) SaveEditRow();
    lastRow = sgBarCodes.Rows();
    sgBarCodes.SetRows(lastRow + 1);
    editSet = std::make_shared<ormalind::BarCodeSet>();
    editRule.reset();
    editAssignment.reset();
    sgBarCodes.SetTextMatrix(lastRow, 0, QString::number(lastRow));
    sgBarCodes.SetTextMatrix(lastRow, Col(kColState), QString::number(int(RowStateKind::Unsaved)));
    sgBarCodes.SetRow(lastRow);
    sgBarCodes.SetCol(Col(kColBarCode));
    SetFocus(sgBarCodes);
    UpdateCellEditing();
    UpdateToolbar();
}

void frmInventoryBarCodeList::SaveEditRow() {
    if (lastRow <= 0 || lastRow >= sgBarCodes.Rows()) return;
    Assert(editRight, QStringLiteral("您没有生成和修改条码的权限."));
    if (RowState(lastRow) == RowStateKind::Stored || sgBarCodes.CommitEdit() == 1) return;
    Assert(editAssignment && editRule,
           QStringLiteral("没有选择存货，或者存货没有设置相关的条码规则"));
    const auto parts = editRule->SplitBarCode(editSet->barCode);
    BarCodes().CreateFromParts(*parts, *editSet->Data, *editAssignment);
    FillRowFromBarCodeSet(lastRow, *editSet, RowStateKind::Stored);
    UpdateCellEditing();
    UpdateToolbar();
}

InventoryRecord frmInventoryBarCodeList::LoadInventory(const QString& code) {
    auto inventory = login->NewInventoryCo();
    QString message;
    if (!inventory || !inventory->Init(login->AccountInfo(), message))
        RaiseError(QStringLiteral("不能初始化InventoryCo对象,") + message);
    InventoryRecord record;
    if (!inventory->Load(code, record, message)) RaiseError(message);
    if (record.code.trimmed().isEmpty())
        RaiseError(QStringLiteral("存货'") + code + QStringLiteral("'不存在或者没有权限."));
    return record;
}

void frmInventoryBarCodeList::TakeStockItem(const QString& code, const QString& name,
                                            const QString& classCode, const QString& className) {
    ormalind::BarCodeData& data = *editSet->Data;
    // Another item starts from blank values: what the barcode gave under the previous item's
    // rule is not the new item's, and the barcode is read again by the new rule.
    if (data.cInvCode.trimmed() != code) data = ormalind::BarCodeData();
    data.cInvCode = code;
    data.cInvName = name;
    data.cInvCCode = classCode;
    data.cInvCName = className;
}

void frmInventoryBarCodeList::DecodeEditBarCode(int row, RowStateKind state) {
    if (editSet->Data->cInvCode.trimmed().isEmpty() || !editRule) return;
    BarCodes().DecodeBarCode(editSet->barCode, *editRule, *editSet->Data);
    FillRowFromBarCodeSet(row, *editSet, state);
}

void frmInventoryBarCodeList::OnValidateEdit(QString& text, int& cancel, int row, int col) {
    if (col != Col(kColBarCode) && col != Col(kColInvCode)) return;
    try {
        Assert(editSet != nullptr, QStringLiteral("没有正在录入的条码"));
        const RowStateKind state = RowState(row);
        if (col == Col(kColBarCode)) {
            editSet->barCode = sgBarCodes.TextMatrix(row, col).trimmed();
            DecodeEditBarCode(row, state);
            return;
        }
        const QString code = text.trimmed();
        const InventoryRecord item = LoadInventory(code);
        TakeStockItem(code, item.name, item.classCode, item.className);
        FillRowFromBarCodeSet(row, *editSet, state);
        ormalind::RuleManager& rules = *serviceRoot->GetRuleManager();
        editAssignment = rules.AssignmentOf(code);
        Assert(editAssignment != nullptr, QStringLiteral("该存货没有设置相关的条码编码规则"));
        editRule = rules.LoadRule(editAssignment->ruleId);
        Assert(editRule != nullptr,
               QStringLiteral("找不到条码规则'") + editAssignment->ruleId + QStringLiteral("'"));
        editSet->ruleId = editRule->ruleId;
        editSet->assignmentId = editAssignment->id;
        if (!editSet->barCode.trimmed().isEmpty()) DecodeEditBarCode(row, state);
    } catch (const std::exception& e) {
        ShowActionError(e);
        cancel = 2;  // the cell stays in edit with the user's text
    }
}

void frmInventoryBarCodeList::OnCellButtonClick(QString& text, int row, int col) {
    try {
        if (col != Col(kColInvCode) || RowState(row) == RowStateKind::Stored) return;
        Assert(editSet != nullptr, QStringLiteral("没有正在录入的条码"));
        const auto picked = PickInventory(*login, sgBarCodes.TextMatrix(row, col).trimmed(),
                                          InventoryPickFor::BarCodeList);
        if (!picked) return;
        // The picked code becomes the cell's edit, whose check then finds the rule.
        text = picked->code;
        TakeStockItem(picked->code, picked->name, picked->classCode, picked->className);
        FillRowFromBarCodeSet(row, *editSet, RowState(row));
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

void frmInventoryBarCodeList::OnEnterKey() {
    if (CurrentDataRow() == 0) return;
    try {
        // Left of "是否封存" Enter moves on to the next cell; at the end of the last row it
        // stores the row and starts a new one.
        if (sgBarCodes.Col() < Col(kColAbandon)) {
            sgBarCodes.SendKey(keys::Right);
            return;
        }
        if (sgBarCodes.Row() == sgBarCodes.Rows() - 1) {
            if (lastRow == sgBarCodes.Row() && IsPendingRow(lastRow)) SaveEditRow();
            if (editRight) {
                AddRow();
                sgBarCodes.SendKey(keys::Home);
            }
        } else {
            sgBarCodes.SendKey(keys::Down);
            sgBarCodes.SendKey(keys::Home);
        }
    } catch (const std::exception& e) {
        ShowActionError(e);
        PutBackToLastRow();
    }
}

void frmInventoryBarCodeList::Form_QueryUnload(int& cancel, int) {
    const int row = CurrentDataRow();
    const bool pending = row > 0 && RowState(row) != RowStateKind::Stored && editRight;
    QueryUnloadWithSave(cancel, !pending, QStringLiteral("条形码设置已经修改，是否需要保存？"),
                        [this] {
                            try {
                                SaveEditRow();
                            } catch (...) {
                                PutBackToLastRow();
                                throw;
                            }
                        });
}

}  // namespace tessarin
