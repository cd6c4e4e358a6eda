#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "barcodes/BarCodeListColumns.h"
#include "barcodes/PickedBarCodes.h"
#include "barcodes/ScannedStockItem.h"
#include "common/host/Lookups.h"
#include "controls/Grid.h"
#include "frame/FramedForm.h"
#include "frame/OtherWindows.h"
#include "locate/clsColumnSet.h"
#include "ormalind/BarCodeListPages.h"
#include "ormalind/BarCodeSet.h"
#include "ormalind/TextRows.h"

class QTimer;

namespace tessarin {

class ListTableRows;

namespace ormalind {
class BarCodeRule;
class BarCodeSetManager;
class RuleAssignment;
}  // namespace ormalind

// The states of a list row, kept in its hidden state column.
enum class RowStateKind : int {
    Unsaved = 0,  // entered in the grid and not yet stored
    Stored = 1,
};

// The barcode list's own toolbar buttons.
enum class BarCodeListButton {
    Rule,
    History,
    New,
    Import,
    Add,
    Modify,
    Delete,
    Save,
    ScanRun,
    Abandon,
    Reuse,
    Refresh,
    Field,
    Locate,
    Search,
    Return
};

// The barcode list "条形码设置": the stored barcodes of the account in a read-only grid,
// filtered through the barcode filter, where barcodes are generated and modified (in the
// barcode entry window), deleted, retired and reused, their rule shown, and the list printed,
// previewed and exported. A single barcode can also be typed or scanned into a new row of the
// grid and stored there. The same window serves pick mode ("条形码参照", bRef), where the
// user marks barcodes for the host. It calls ExitForm itself when it unloads.
class frmInventoryBarCodeList : public FramedWindow<BarCodeListButton> {
public:
    explicit frmInventoryBarCodeList(ComponentContext& context);
    ~frmInventoryBarCodeList() override;

    // Keeps the login and the mode, opens the server library, lists the barcodes, asks the
    // edit right once and builds the column set. cFilter is used in pick mode only. Errors
    // reach the caller.
    void InitForm(LoginSession& login, bool bRef, const QString& cFilter = {});

    controls::Grid sgBarCodes{QStringLiteral("sgBarCodes")};
    // The rule and history windows that 规则 and 历史 open, given by the opener.
    OtherWindows otherWindows;
    // While scanning runs: what became of the last scans.
    controls::Label lblScanStatus{QStringLiteral("lblScanStatus")};
    // The rows of the list: "正在统计…" while they are still being counted.
    controls::Label lblRowCount{QStringLiteral("lblRowCount")};

    // The last list fetched, read as the grid shows it; the grid shows its rows.
    std::shared_ptr<ormalind::BarCodeListPages> pages;
    std::shared_ptr<const ormalind::TextRows> recordset;
    bool bRef = false;
    int colOffset = 0;  // 1 in pick mode: the check column takes grid column 1
    QString condition;  // the list condition handed to List; empty for every barcode
    bool editRight = false;
    int lastRow = 0;     // the row being entered in the grid; 0 when none
    int toolbarRow = 0;  // the row UpdateToolbar last ran for; 0 after every reload
    // The record being entered in the grid, its rule and assignment.
    std::shared_ptr<ormalind::BarCodeSet> editSet;
    std::shared_ptr<ormalind::BarCodeRule> editRule;
    std::shared_ptr<ormalind::RuleAssignment> editAssignment;
    // Rows entered in the grid whose store failed, kept pending while the next ones are
    // entered; the row's note tells why. The row being entered is not among them.
    struct PendingEntry {
        int row = 0;
        std::shared_ptr<ormalind::BarCodeSet> set;
        std::shared_ptr<ormalind::BarCodeRule> rule;
        std::shared_ptr<ormalind::RuleAssignment> assignment;
        QString note;  // kept here only while a reload takes the row away
    };
    std::vector<PendingEntry> parkedRows;
    // "连续扫描": every scan gets its own row, its stock item found from the barcode where
    // only one assignment's rule can have made it, and is stored on the scan's own Enter.
    bool scanRun = false;
    std::unique_ptr<barcodes::ScannedStockFinder> scanFinder;
    int scansStored = 0;
    int scansNotStored = 0;
    QString toldRefusal;              // the last cell refusal shown: row, column, text and message
    barcodes::PickedBarCodes picked;  // pick mode: the marked barcodes in marking order
    std::shared_ptr<clsColumnSet> columnSet;
    // Pick mode only: what the window hands back to the host.
    std::unique_ptr<std::vector<std::shared_ptr<ormalind::BarCodeSet>>> selectedBarCodeSets;

    // The grid position of a column of the list.
    int Col(barcodes::ListColumn column) const {
        return column == barcodes::kColIndex ? 0 : column + colOffset;
    }

    void SetupGridColumns();
    void LoadGrid();
    // One grid row from record `record` of recordset.
    void FillRowFromRecord(int row, int record);
    void FillRowFromBarCodeSet(int row, const ormalind::BarCodeSet& set, RowStateKind state);
    // The state of a data row; refused with "行越界" for any other row.
    RowStateKind RowState(int row) const;
    void UpdateToolbar();
    void UpdateCellEditing();
    // A new reading of the list (fetched, or the one given) in the grid; the marks drop.
    void RefreshList(std::shared_ptr<ormalind::BarCodeListPages> reading = nullptr);
    // Every data row of the list in its order, for work over the whole list (labels of all or
    // of the marked rows): the list is counted to its end first (the work shown), then each
    // row is read as the grid reads it, a page at a time with a bounded number of pages held,
    // so that memory does not grow with the list. `visit` gets the grid row and its texts and
    // answers false to stop.
    void VisitListRows(
        const std::function<bool(int row, const controls::GridCells::RowTexts& texts)>& visit);
    // One step of the count of a long list, its new rows shown; run while the window waits.
    void CountStep();
    // Counts the rows of the list up to the row (or all), showing the work.
    void CountUpTo(int row);
    bool IsPicked(const QString& barCode) const { return picked.IsPicked(barCode); }

    // Toolbar actions.
    void GenerateBarCodes();
    // "导入": barcodes from an XLSX or CSV file, checked first (BarCodeListImport.cpp).
    void ImportBarCodes();
    void EditBarCode();
    void DeleteBarCode();
    void AbandonBarCode();
    void ReuseBarCode();
    void ShowRule();
    void ShowHistory();
    // 输出's menu (BarCodeListLabels.cpp): the list to a file, labels of its rows, the label
    // templates.
    ToolbarEntry OutputWithLabels();
    void PrintLabels();
    void ShowLabelTemplates();
    void FilterList();

    // Entry in the grid: a new row, storing it, the stock item of a typed code (refused when
    // it does not exist or the user may not see it).
    void AddRow();
    // "栏目": which columns the grid shows, chosen in the column title chooser.
    void ChooseColumns();
    // "定位": the find dialog over the grid, with a new locator each time.
    void LocateInGrid();
    void SaveEditRow();
    // "连续扫描" on or off (ContinuousScan.cpp).
    void ToggleScanRun();
    InventoryRecord LoadInventory(const QString& code);

    // Pick mode: loads the marked barcodes in marking order and closes the window.
    void ReturnSelection();

protected:
    void LoadWindow() override;
    void BindPrint() override;
    // The print control learns each printed barcode's rule type, for its symbols.
    void PreparePrint() override;
    void ReleaseCollections() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    void LayoutDesign();
    void OnEnterCell();
    void OnGridKeyDown(int& keyCode, int shift);
    void OnEnterKey();
    // Enter that ends a scan while scanning runs: the row is stored or left pending with its
    // reason, and the next scan gets a new row. Answers whether the key was taken.
    bool EndScan();
    void ShowScanStatus(const QString& last);
    void Form_Resize() override;
    void OnValidateEdit(QString& text, int& cancel, int row, int col);
    void OnCellButtonClick(QString& text, int row, int col);
    // The stock item of the row being entered.
    void TakeStockItem(const QString& code, const QString& name, const QString& classCode,
                       const QString& className);
    // The stock item of a code typed or picked for the row being entered, its rule and
    // assignment, and the barcode read by that rule.
    void TakeStockCode(int row, const QString& code, RowStateKind state);
    // The barcode of editSet read by the rule of its stock item, once both are known.
    void DecodeEditBarCode(int row, RowStateKind state);
    bool IsPendingRow(int row) const;
    // The row being entered has nothing typed in it yet.
    bool IsBlankEditRow() const;
    // Keeps the row being entered pending among parkedRows, its note the failure's message.
    void ParkEditRow(const QString& message);
    // Makes a parked row the row being entered again.
    void ResumeParkedRow(int row);
    // A failure about the row being entered, told with its barcode and noted on the row.
    QString NoteEditRowFailure(const std::exception& e);
    // Stores every pending row once more; answers the barcodes still not stored.
    QStringList RetryPendingRows();
    // The rows entered and not stored, for the closing question.
    QStringList PendingBarCodes() const;
    void RemoveEntryRow(int row);
    // The cursor went from the row being entered to another row.
    void EnterOtherRow(int row);
    // Rows still pending are shown again after a reload.
    std::vector<PendingEntry> TakePendingRows();
    void PutBackPendingRows(std::vector<PendingEntry> rows);
    // After a failed store the cursor goes back to the row being entered.
    void PutBackToLastRow();
    void OnPickClick();
    void OnPickDblClick();
    void SetMark(int row, bool marked);
    // The current row when it is a data row, else 0.
    int CurrentDataRow() const;
    bool IsStoredRow(int row) const;
    void SetAbandoned(bool abandoned, const QString& refusal);
    ormalind::BarCodeSetManager& BarCodes() const;
    // The barcodes of the list condition: the first rows and the first step of their count.
    std::shared_ptr<ormalind::BarCodeListPages> FetchList() const;
    void TakeReading(std::shared_ptr<ormalind::BarCodeListPages> reading);
    void ShowRowCount();
    // A stored row taken out of the grid, in a new reading that keeps what was counted.
    void RemoveStoredRow(int row);

    std::shared_ptr<ListTableRows> shownRows_;  // the reading as the grid shows it
    // The row the cursor was on before a reload, until the count reaches it, and the row it
    // shows meanwhile.
    struct CountedRow {
        int wanted = 0;
        int shown = 0;
    } countedRow_;
    std::unique_ptr<QTimer> countTimer_;
};

}  // namespace tessarin
