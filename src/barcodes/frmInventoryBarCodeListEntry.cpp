// The barcode list's entry in the grid: a barcode typed or scanned into a new row, its stock
// item chosen in the next cell, the barcode read by the item's rule, and the row stored.
#include <algorithm>

#include "barcodes/frmInventoryBarCodeList.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Keys.h"
#include "lookups/PickLists.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/Gs1ScanParser.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

using namespace barcodes;

bool frmInventoryBarCodeList::IsPendingRow(int row) const {
    return row > 0 && row < sgBarCodes.Rows() && RowState(row) != RowStateKind::Stored;
}

void frmInventoryBarCodeList::PutBackToLastRow() {
    if (IsPendingRow(lastRow) && sgBarCodes.Row() != lastRow) sgBarCodes.SetRow(lastRow);
}

namespace {
// A message about a barcode names it, unless it does already.
QString NamingBarCode(const QString& barCode, const QString& message) {
    const QString code = barCode.trimmed();
    if (code.isEmpty() || message.contains(code)) return message;
    return QStringLiteral("条形码'") + code + QStringLiteral("'：") + message;
}
}  // namespace

bool frmInventoryBarCodeList::IsBlankEditRow() const {
    return editSet && editSet->barCode.trimmed().isEmpty() &&
           editSet->Data->cInvCode.trimmed().isEmpty();
}

QString frmInventoryBarCodeList::NoteEditRowFailure(const std::exception& e) {
    const QString message = NamingBarCode(editSet ? editSet->barCode : QString(), DescriptionOf(e));
    if (IsPendingRow(lastRow)) sgBarCodes.SetRowNote(lastRow, message);
    return message;
}

void frmInventoryBarCodeList::ParkEditRow(const QString& message) {
    if (!IsPendingRow(lastRow)) return;
    sgBarCodes.SetRowNote(lastRow, message);
    parkedRows.push_back({lastRow, editSet, editRule, editAssignment});
    lastRow = 0;
    editSet.reset();
    editRule.reset();
    editAssignment.reset();
}

void frmInventoryBarCodeList::ResumeParkedRow(int row) {
    const auto found = std::find_if(parkedRows.begin(), parkedRows.end(),
                                    [row](const PendingEntry& p) { return p.row == row; });
    if (found == parkedRows.end()) return;
    lastRow = found->row;
    editSet = found->set;
    editRule = found->rule;
    editAssignment = found->assignment;
    parkedRows.erase(found);
}

void frmInventoryBarCodeList::AddRow() {
    if (sgBarCodes.CommitEdit() == 1) {
        // A refused cell of the row being entered: the row keeps what was typed and its
        // refusal, and waits among the pending rows; the next barcode gets a row of its own.
        if (!editRight || !IsPendingRow(lastRow) || sgBarCodes.EditRow() != lastRow ||
            sgBarCodes.RowNote(lastRow).isEmpty())
            return;
        const int col = sgBarCodes.EditCol();
        const QString typed = sgBarCodes.EditText();
        sgBarCodes.UserCancelEdit();
        sgBarCodes.SetTextMatrix(lastRow, col, typed);
    }
    Assert(editRight, QStringLiteral("您没有生成条码的权限."));
    QString failure;
    if (IsPendingRow(lastRow) && !sgBarCodes.RowNote(lastRow).isEmpty()) {
        // Its store failed and nothing changed since: it waits among the pending rows.
        ParkEditRow(sgBarCodes.RowNote(lastRow));
    } else if (IsPendingRow(lastRow) && !IsBlankEditRow()) {
        // A row still being entered is stored first. When that fails it stays pending with
        // its message, and the new row starts all the same: the next scan has its own row.
        try {
            SaveEditRow();
        } catch (const std::exception& e) {
            failure = NoteEditRowFailure(e);
            ParkEditRow(failure);
        }
    }
    // A row with nothing typed in it is the new row already.
    if (!IsPendingRow(lastRow)) {
        lastRow = sgBarCodes.Rows();
        sgBarCodes.SetRows(lastRow + 1);
        editSet = std::make_shared<ormalind::BarCodeSet>();
        editRule.reset();
        editAssignment.reset();
        sgBarCodes.SetTextMatrix(lastRow, 0, QString::number(lastRow));
        sgBarCodes.SetTextMatrix(lastRow, Col(kColState),
                                 QString::number(int(RowStateKind::Unsaved)));
    }
    sgBarCodes.SetRow(lastRow);
    sgBarCodes.SetCol(Col(kColBarCode));
    SetFocus(sgBarCodes);
    UpdateCellEditing();
    UpdateToolbar();
    if (!failure.isEmpty()) RaiseError(failure);
}

void frmInventoryBarCodeList::SaveEditRow() {
    if (lastRow <= 0 || lastRow >= sgBarCodes.Rows()) return;
    Assert(editRight, QStringLiteral("您没有生成和修改条码的权限."));
    if (RowState(lastRow) == RowStateKind::Stored || sgBarCodes.CommitEdit() == 1) return;
    Assert(editAssignment && editRule,
           QStringLiteral("没有选择存货，或者存货没有设置相关的条码规则"));
    try {
        const auto parts = editRule->SplitBarCode(editSet->barCode);
        BarCodes().CreateFromParts(*parts, *editSet->Data, *editAssignment);
    } catch (const std::exception& e) {
        RaiseError(NoteEditRowFailure(e));
    }
    sgBarCodes.SetRowNote(lastRow, QString());
    FillRowFromBarCodeSet(lastRow, *editSet, RowStateKind::Stored);
    UpdateCellEditing();
    UpdateToolbar();
}

void frmInventoryBarCodeList::EnterOtherRow(int row) {
    const bool toParked = std::any_of(parkedRows.begin(), parkedRows.end(),
                                      [row](const PendingEntry& p) { return p.row == row; });
    if (!toParked) {
        SaveEditRow();
        return;
    }
    // Going back to a row whose store failed takes it up again; the row left stays pending
    // beside it when it cannot be stored, and goes when nothing was typed in it.
    QString failure;
    if (IsPendingRow(lastRow) && IsBlankEditRow()) {
        const int blank = lastRow;
        RemoveEntryRow(blank);
        if (blank < row) --row;
    } else if (IsPendingRow(lastRow)) {
        try {
            SaveEditRow();
        } catch (const std::exception& e) {
            failure = NoteEditRowFailure(e);
            ParkEditRow(failure);
        }
    }
    ResumeParkedRow(row);
    UpdateCellEditing();
    UpdateToolbar();
    if (!failure.isEmpty()) RaiseError(failure);
}

QStringList frmInventoryBarCodeList::RetryPendingRows() {
    const int current = sgBarCodes.Row();
    std::vector<int> rows;
    if (IsPendingRow(lastRow) && !IsBlankEditRow()) rows.push_back(lastRow);
    for (const PendingEntry& p : parkedRows) rows.push_back(p.row);
    std::sort(rows.begin(), rows.end());
    if (IsPendingRow(lastRow) && !IsBlankEditRow()) ParkEditRow(sgBarCodes.RowNote(lastRow));
    QStringList failed;
    for (const int row : rows) {
        ResumeParkedRow(row);
        try {
            // A stock code that could not be checked then (the server out of reach) is
            // checked now.
            const QString code = sgBarCodes.TextMatrix(row, Col(kColInvCode)).trimmed();
            if (!editRule && !code.isEmpty()) TakeStockCode(row, code, RowStateKind::Unsaved);
            SaveEditRow();
        } catch (const std::exception& e) {
            failed << NoteEditRowFailure(e);
            ParkEditRow(sgBarCodes.RowNote(lastRow));
        }
    }
    if (current > 0 && current < sgBarCodes.Rows() && IsPendingRow(current))
        ResumeParkedRow(current);
    return failed;
}

QStringList frmInventoryBarCodeList::PendingBarCodes() const {
    std::vector<int> rows;
    if (IsPendingRow(lastRow) && !IsBlankEditRow()) rows.push_back(lastRow);
    for (const PendingEntry& p : parkedRows) rows.push_back(p.row);
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const int row : rows) {
        QString line = QStringLiteral("第%1行 '%2'")
                           .arg(row)
                           .arg(sgBarCodes.TextMatrix(row, Col(kColBarCode)).trimmed());
        if (!sgBarCodes.RowNote(row).isEmpty())
            line += QStringLiteral("：") + sgBarCodes.RowNote(row);
        lines << line;
    }
    return lines;
}

void frmInventoryBarCodeList::RemoveEntryRow(int row) {
    if (row == lastRow) {
        lastRow = 0;
        editSet.reset();
        editRule.reset();
        editAssignment.reset();
    }
    std::erase_if(parkedRows, [row](const PendingEntry& p) { return p.row == row; });
    sgBarCodes.RemoveItem(row);
    if (lastRow > row) --lastRow;
    for (PendingEntry& p : parkedRows)
        if (p.row > row) --p.row;
}

std::vector<frmInventoryBarCodeList::PendingEntry> frmInventoryBarCodeList::TakePendingRows() {
    if (IsPendingRow(lastRow) && !IsBlankEditRow()) ParkEditRow(sgBarCodes.RowNote(lastRow));
    lastRow = 0;
    std::vector<PendingEntry> rows = std::move(parkedRows);
    parkedRows.clear();
    for (PendingEntry& p : rows) p.note = sgBarCodes.RowNote(p.row);
    return rows;
}

void frmInventoryBarCodeList::PutBackPendingRows(std::vector<PendingEntry> rows) {
    // Not to be lost by a reload: each goes to the end of the list as it was.
    for (PendingEntry& p : rows) {
        p.row = sgBarCodes.Rows();
        sgBarCodes.SetRows(p.row + 1);
        FillRowFromBarCodeSet(p.row, *p.set, RowStateKind::Unsaved);
        sgBarCodes.SetRowNote(p.row, std::exchange(p.note, QString()));
        parkedRows.push_back(std::move(p));
    }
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
    // A GS1 scan becomes the stored text of the rule's barcode, then goes on as one typed.
    editSet->barCode = ormalind::StoredTextOfScan(*editRule, editSet->barCode);
    BarCodes().DecodeBarCode(editSet->barCode, *editRule, *editSet->Data);
    FillRowFromBarCodeSet(row, *editSet, state);
}

void frmInventoryBarCodeList::TakeStockCode(int row, const QString& code, RowStateKind state) {
    // What goes wrong with the stock item is told with the barcode it was typed for; the
    // rule's refusals of the barcode name their value themselves.
    try {
        const InventoryRecord item = LoadInventory(code);
        TakeStockItem(code, item.name, item.classCode, item.className);
        FillRowFromBarCodeSet(row, *editSet, state);
        ormalind::RuleManager& rules = *serviceRoot->GetRuleManager();
        editAssignment = rules.AssignmentOf(code);
        Assert(editAssignment != nullptr, QStringLiteral("该存货没有设置相关的条码编码规则"));
        editRule = rules.LoadRule(editAssignment->ruleId);
        Assert(editRule != nullptr,
               QStringLiteral("找不到条码规则'") + editAssignment->ruleId + QStringLiteral("'"));
    } catch (const std::exception& e) {
        RaiseError(NamingBarCode(editSet->barCode, DescriptionOf(e)));
    }
    editSet->ruleId = editRule->ruleId;
    editSet->assignmentId = editAssignment->id;
    if (!editSet->barCode.trimmed().isEmpty()) DecodeEditBarCode(row, state);
}

void frmInventoryBarCodeList::OnValidateEdit(QString& text, int& cancel, int row, int col) {
    if (col != Col(kColBarCode) && col != Col(kColInvCode)) return;
    const QString told = std::exchange(toldRefusal, QString());
    try {
        Assert(editSet != nullptr, QStringLiteral("没有正在录入的条码"));
        const RowStateKind state = RowState(row);
        sgBarCodes.SetRowNote(row, QString());  // changed: what failed before may not now
        if (col == Col(kColBarCode)) {
            editSet->barCode = sgBarCodes.TextMatrix(row, col).trimmed();
            // While scanning runs, the barcode may name its stock item itself.
            const auto scannedItem = scanFinder && editSet->Data->cInvCode.trimmed().isEmpty()
                                         ? scanFinder->StockCodeOf(editSet->barCode)
                                         : std::nullopt;
            if (scannedItem) {
                TakeStockCode(row, *scannedItem, state);
                return;
            }
            DecodeEditBarCode(row, state);
            return;
        }
        TakeStockCode(row, text.trimmed(), state);
    } catch (const std::exception& e) {
        const QString message = DescriptionOf(e);
        // The same text refused again in the same cell is told once: its row keeps the message.
        const QString refusal =
            QStringLiteral("%1\t%2\t%3\t%4").arg(row).arg(col).arg(text, message);
        // While scanning runs, a refused scan is told in its row and the status, not in a box
        // that would stop the scans after it.
        const bool scanned = scanRun && col == Col(kColBarCode);
        if (refusal != told && !scanned) TheUi().MsgBox(message, MsgButtons::Ok, kBoxTitle);
        toldRefusal = refusal;
        if (IsPendingRow(row)) sgBarCodes.SetRowNote(row, message);
        cancel = 2;  // the cell stays in edit with the user's text
    }
}

void frmInventoryBarCodeList::OnCellButtonClick(QString& text, int row, int col) {
    try {
        if (col != Col(kColInvCode) || RowState(row) == RowStateKind::Stored) return;
        Assert(editSet != nullptr, QStringLiteral("没有正在录入的条码"));
        const auto picked =
            lookups::PickInventory(TheUi(), *login, sgBarCodes.TextMatrix(row, col).trimmed(),
                                   lookups::InventoryPickFor::BarCodeList);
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
    const bool failedBefore =
        !parkedRows.empty() || (IsPendingRow(lastRow) && !sgBarCodes.RowNote(lastRow).isEmpty());
    if (!failedBefore || !editRight) {
        const bool pending = row > 0 && RowState(row) != RowStateKind::Stored && editRight;
        QueryUnloadWithSave(cancel, !pending, QStringLiteral("条形码设置已经修改，是否需要保存？"),
                            [this] {
                                try {
                                    SaveEditRow();
                                } catch (const std::exception& e) {
                                    NoteEditRowFailure(e);
                                    PutBackToLastRow();
                                    throw;
                                }
                            });
        return;
    }
    // Rows whose store failed are never dropped without the user knowing which.
    if (sgBarCodes.CommitEdit() == 1) {
        cancel = 1;
        return;
    }
    const QString question = QStringLiteral("以下条形码还没有保存：\n") +
                             PendingBarCodes().join(u'\n') +
                             QStringLiteral(
                                 "\n\n选“是”再保存一次，选“否”放弃这些条形码并关闭窗口，"
                                 "选“取消”留在窗口中。");
    switch (TheUi().MsgBox(question, MsgButtons::YesNoCancel, kBoxTitle)) {
        case MsgAnswer::No:
            return;
        case MsgAnswer::Yes: {
            const QStringList failed = RetryPendingRows();
            if (failed.isEmpty()) return;
            cancel = 1;
            TheUi().MsgBox(QStringLiteral("仍有%1个条形码没有保存：\n").arg(failed.size()) +
                               failed.join(u'\n'),
                           MsgButtons::Ok, kBoxTitle);
            PutBackToLastRow();
            return;
        }
        default:
            cancel = 1;
    }
}

}  // namespace tessarin
