/*
 * Drives a grid of stored barcodes that is filled from a paged reading while its rows are still
 * being counted. InitForm must come first: it sets the mode, fetches the first page and builds the
 * column set, which LoadWindow then turns into grid columns and rows. A zero-interval timer goes
 * on counting between user actions, and the grid grows with it. Toolbar actions work on the
 * cursor's row, call the server and mostly end in RefreshList, which swaps the reading and keeps
 * rows not yet stored. The button states set by UpdateToolbar also decide whether many actions run
 * at all, so they have to be current before an action is called.
 */
#include "barcodes/frmInventoryBarCodeList.h"

#include <QTimer>
#include <algorithm>
#include <climits>

#include "barcodes/PickCondition.h"
#include "barcodes/PrintedBarcodeTypes.h"
#include "barcodes/ShownColumns.h"
#include "barcodes/frmBarCodeFilter.h"
#include "barcodes/frmInventoryBarCode.h"
#include "common/ComponentContext.h"
#include "common/Helpers.h"
#include "common/ListTableRows.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Keys.h"
#include "frame/ColumnSpec.h"
#include "frame/ColumnWidths.h"
#include "frame/ModalLife.h"
#include "locate/clsGridLocator.h"
#include "locate/frmLocator.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

using namespace barcodes;

namespace {
const QString kEditRight = QStringLiteral("ST050302");
constexpr int kLongestTypedBarCode = 200;
// A row number's room in twips: a digit of the grid's face and the margins beside.
constexpr int kRowNumberDigit = 120;
constexpr int kRowNumberMargin = 240;

// Returns only after the entry window has closed, so a caller can reload the list straight
// afterwards. Modify needs a set; New goes without one.
void RunEntryWindow(ComponentContext& context, LoginSession& login, EditMode mode,
                    std::shared_ptr<ormalind::BarCodeSet> set = nullptr) {
    frmInventoryBarCode entry(context);
    ShowModalThenExit(entry, [&] { entry.InitForm(login, mode, std::move(set)); });
}
}  // namespace

frmInventoryBarCodeList::frmInventoryBarCodeList(ComponentContext& context)
    : FramedWindow(context, QStringLiteral("frmInventoryBarCodeList"), false) {
    SetToolbar({
        PrintButton(),
        PreviewButton(),
        OutputWithLabels(),
        Separator("tlb1"),
        {Button::Rule, "tlbRule", u"规则", 150, {}, [this] { ShowRule(); }},
        {Button::History,
         "tlbHistory",
         u"历史",
         312,
         {'H', keys::CtrlMask},
         [this] { ShowHistory(); }},
        Separator("tlb11"),
        {Button::New, "tlbNew", u"生成", 301, {}, [this] { GenerateBarCodes(); }},
        {Button::Import, "tlbImport", u"导入", 307, {}, [this] { ImportBarCodes(); }},
        {Button::Add, "tlbAdd", u"增加", 323, {keys::F5}, [this] { AddRow(); }},
        {Button::Modify, "tlbModify", u"修改", 324, {keys::F8}, [this] { EditBarCode(); }},
        {Button::Delete, "tlbDelete", u"删除", 326, {}, [this] { DeleteBarCode(); }},
        {Button::Save, "tlbSave", u"保存", 1145, {keys::F6}, [this] { SaveEditRow(); }},
        {Button::ScanRun, "tlbScanRun", u"连续扫描", 0, {keys::F7}, [this] { ToggleScanRun(); }},
        Separator("tlb8"),
        {Button::Abandon, "tlbAbandon", u"封存", 327, {}, [this] { AbandonBarCode(); }},
        {Button::Reuse, "tlbReuse", u"重用", 316, {}, [this] { ReuseBarCode(); }},
        Separator("tlb2"),
        {Button::Refresh, "tlbRefresh", u"刷新", 154, {}, [this] { RefreshList(); }},
        // The column chooser and the find dialog open from here once they exist.
        {Button::Field, "tlbField", u"栏目", 217, {}, [this] { ChooseColumns(); }},
        {Button::Locate,
         "tlbLocate",
         u"定位",
         309,
         {keys::F3, keys::CtrlMask},
         [this] { LocateInGrid(); }},
        {Button::Search,
         "tlbSearch",
         u"查询",
         331,
         {keys::F3, kAnyShift},
         [this] { FilterList(); }},
        Separator("tlb3"),
        HelpButton(),
        {Button::Return, "tlbReturn", u"返回", 137, {}, [this] { ReturnSelection(); }},
        ExitButton(),
    });
    // A check button, because scanning is a state that stays on between clicks and not a single
    // action.
    ToolbarButton(Button::ScanRun).Style = controls::kButtonStyleCheck;
    LayoutDesign();
    SetGrid(sgBarCodes);
    Register(sgBarCodes, lblScanStatus, lblRowCount);
    // A long list is counted a step at a time while the window waits for the user.
    countTimer_ = std::make_unique<QTimer>();
    // With interval 0, Qt fires the timer whenever its event loop has no other events waiting, so
    // typing and scrolling are served between two counting steps.
    countTimer_->setInterval(0);
    // The connection has no context object and lasts as long as the timer. The window owns the
    // timer, so the captured pointer does not outlive the window.
    QObject::connect(countTimer_.get(), &QTimer::timeout, [this] { CountStep(); });

    sgBarCodes.EnterCell = [this] { OnEnterCell(); };
    sgBarCodes.KeyDown = [this](int& keyCode, int shift) { OnGridKeyDown(keyCode, shift); };
    sgBarCodes.ValidateEdit = [this](QString& text, int& cancel, int row, int col) {
        OnValidateEdit(text, cancel, row, col);
    };
    sgBarCodes.CellButtonClick = [this](QString& text, int row, int col) {
        OnCellButtonClick(text, row, col);
    };
    // The mode is tested when the click comes, not here: the constructor runs before InitForm sets
    // bRef.
    sgBarCodes.Click = [this] {
        if (bRef) OnPickClick();
    };
    sgBarCodes.DblClick = [this] {
        if (bRef)
            OnPickDblClick();
        else if (editRight)
            DispatchButton(Button::Modify);
    };
}

frmInventoryBarCodeList::~frmInventoryBarCodeList() = default;

void frmInventoryBarCodeList::LayoutDesign() {
    SetDesign({.width = 12000,
               .height = 8400,
               .toolbarHeight = 570,
               .picture1Height = 660,
               .title = {3600, 120}});
    Picture1.BorderStyle = 0;
    lblScanStatus.Container = &Picture1;
    lblScanStatus.Visible = false;
    controls::Place(lblScanStatus, 120, 180, 3600, 360);
    lblRowCount.Container = &Picture1;
    lblRowCount.Alignment = 1;  // right
    controls::Place(lblRowCount, 8160, 240, 3720, 300);
    sgBarCodes.Left = 0;
    sgBarCodes.Top = Picture1.Top + Picture1.Height;
    sgBarCodes.Width = Width;
    sgBarCodes.Height = 6600;
}

void frmInventoryBarCodeList::Form_Resize() {
    // The base goes first, as the lines below measure from Label1 and Picture1.
    FramedWindow::Form_Resize();
    // The scanning status fills the room left of the title, the row count the room right of it.
    lblScanStatus.Width = std::max(Label1.Left - 240, 0);
    // Gaps of 120 twips are kept on both sides of the title: with the title starting at 3600, the
    // status, which itself starts at 120, gets 3600 - 240 = 3360. Both widths stop at 0 when the
    // window is too narrow.
    lblRowCount.Left = Label1.Left + Label1.Width + 120;
    lblRowCount.Width = std::max(Picture1.Width - lblRowCount.Left - 120, 0);
}

// Usable only once InitFormCommon has run, since the manager is reached through serviceRoot.
ormalind::BarCodeSetManager& frmInventoryBarCodeList::BarCodes() const {
    Assert(serviceRoot != nullptr, QStringLiteral("窗口尚未初始化"));
    return *serviceRoot->GetBarCodeSetManager();
}

// ---- opening and closing ----

void frmInventoryBarCodeList::InitForm(LoginSession& login, bool pickMode, const QString& cFilter) {
    // The mode comes first: the column offset, the condition and the column set below all depend
    // on it.
    bRef = pickMode;
    if (bRef) {
        colOffset = 1;
        selectedBarCodeSets =
            std::make_unique<std::vector<std::shared_ptr<ormalind::BarCodeSet>>>();
        // The condition has to stand before FetchList reads it. Outside pick mode cFilter is
        // ignored and the list starts unfiltered.
        condition = PickCondition(cFilter, login.AccountInfo().LoginDate());
    } else {
        colOffset = 0;
        condition.clear();
    }
    InitFormCommon(login);
    // Fetched here and not in LoadWindow, so that a refused list reaches the caller as an error
    // before the window's grid is filled.
    TakeReading(FetchList());
    editRight = login.RequestRight(kEditRight, kRightAsk);
    columnSet = BuildListColumns(bRef, *serviceRoot->GetDataSourceTypes());
    lastRow = 0;
}

void frmInventoryBarCodeList::LoadWindow() {
    Caption = bRef ? QStringLiteral("条形码参照") : QStringLiteral("条形码设置");
    Label1.Caption = bRef ? QStringLiteral("条 形 码 参 照") : QStringLiteral("条 形 码 设 置");
    // Columns come before rows, because LoadGrid sizes its field map by the grid's column count.
    // The toolbar comes last, as it looks at the row LoadGrid left the cursor on.
    SetupGridColumns();
    KeepColumnWidths(sgBarCodes, Name(), login->AccountInfo());
    LoadGrid();
    UpdateToolbar();
}

void frmInventoryBarCodeList::BindPrint() {
    Printer().BindControls(&Label1, &sgBarCodes, prt.get(), nullptr);
}

void frmInventoryBarCodeList::PreparePrint() {
    if (!prt) return;
    // The symbol type is looked up through the rule id column, which therefore has to stay in the
    // grid even when it is not shown.
    prt->SetBarcodeTypeOf(PrintedBarcodeTypes(sgBarCodes, Col(kColBarCode), Col(kColRuleId),
                                              *serviceRoot->GetRuleManager()));
    // Labels written from the list go into each barcode's history (found by the text shown).
    prt->SetLabelsWritten([this](const QStringList& barCodes) {
        BarCodes().RecordEvents(ormalind::HistoryAction::LabelPrint, barCodes);
    });
}

void frmInventoryBarCodeList::ReleaseCollections() {
    editSet.reset();
    editRule.reset();
    editAssignment.reset();
    // The timer stops before the reading it counts is let go. CountStep tests for null as well.
    if (countTimer_) countTimer_->stop();
    shownRows_.reset();
    // LoadGrid takes a null recordset after counting as the sign that the window was closed
    // meanwhile.
    recordset.reset();
    pages.reset();
    columnSet.reset();
}

void frmInventoryBarCodeList::Form_Unload(int&) {
    ExitForm();
}

// ---- the grid ----

void frmInventoryBarCodeList::SetupGridColumns() {
    // The column set counts from 1 and the grid from 0, so item 1 becomes grid column 0, the row
    // number.
    clsColumns& columns = columnSet->Columns();
    sgBarCodes.SetFixedCols(1);
    sgBarCodes.SetFixedRows(1);
    sgBarCodes.SetCols(columns.Count());
    for (int i = 1; i <= columns.Count(); ++i) {
        const clsColumn& c = *columns.Item(i);
        const int at = i - 1;
        sgBarCodes.SetTextMatrix(0, at, c.caption);
        sgBarCodes.SetColAlignment(at, c.align);
        sgBarCodes.SetColumnStyle(at, c.width, c.referenceType, c.editType);
        sgBarCodes.SetColMaxLength(at, c.length);
        sgBarCodes.SetColData(at, c.Index);
        // A hidden column keeps its place with width 0. Col() positions stay valid, and code can
        // still read cells such as the state and the rule id.
        sgBarCodes.SetColWidth(at, c.visible ? c.width : 0);
    }
    CentreCaptions(sgBarCodes);
    sgBarCodes.SetColScanField(Col(kColBarCode), true);
}

void frmInventoryBarCodeList::LoadGrid() {
    // Read before SetRows(1) below, which leaves only the header row.
    const int previousRow = sgBarCodes.Row();
    // No data row has number 0, so the next cell entered runs UpdateToolbar again even when the
    // cursor is back on the same row number.
    toolbarRow = 0;
    sgBarCodes.SetRows(1);
    // A long list is counted while the window waits, or at once where nothing runs then.
    if (!TheUi().RunsWorkWhileWaiting()) CountUpTo(INT_MAX);
    if (!recordset) return;  // the window was closed meanwhile
    // The rows are shown from the fetched reading itself; a cell is copied only when written.
    auto rows = std::make_shared<ListTableRows>(recordset);
    shownRows_ = rows;
    // One entry per grid column, naming the field of the reading it shows; columns not set below
    // stay at kNoField.
    std::vector<int> map(std::size_t(sgBarCodes.Cols()), controls::kNoField);
    map[0] = rows->AddRowNumber();
    if (bRef) map[kPickColumn] = rows->AddConstant(QString());  // no marks after a reload
    for (const RecordField& f : std::span(kRecordFields, kRecordFieldCount))
        map[std::size_t(Col(f.column))] = rows->Field(QString::fromLatin1(f.field));
    map[std::size_t(Col(kColAbandon))] =
        rows->AddMapped(rows->Field(QStringLiteral("bAbandon")),
                        [](const QString& v) { return AbandonText(v == u"1"); });
    // Rows that come from the reading are stored by definition, so their state is a constant and
    // not a field.
    map[std::size_t(Col(kColState))] =
        rows->AddConstant(QString::number(int(RowStateKind::Stored)));
    sgBarCodes.LoadRows(rows, map);
    // Only the start of a long list is in the grid by now; the timer brings in the rest through
    // CountStep.
    if (pages && !pages->Counted()) countTimer_->start();
    ShowRowCount();
    // The cursor stays on the row it was on, as far as the list reaches; a row not counted yet
    // is gone to once it is, unless the user moved meanwhile.
    countedRow_ = {};
    if (sgBarCodes.Rows() > 1) {
        if (sgBarCodes.Col() < sgBarCodes.FixedCols()) sgBarCodes.SetCol(Col(kColBarCode));
        // If the cursor was on row 500 and only 199 data rows are counted, it waits on row 199 and
        // countedRow_ becomes {500, 199}. A previous row of 0 becomes 1. The clamp needs at least
        // one data row, which the test above ensures.
        sgBarCodes.SetRow(std::clamp(previousRow, 1, sgBarCodes.Rows() - 1));
        if (previousRow > sgBarCodes.Row() && pages && !pages->Counted())
            countedRow_ = {previousRow, sgBarCodes.Row()};
    }
    UpdateCellEditing();
}

// Writes the record's texts into the cells as copies, unlike LoadGrid, whose rows are read from
// the reading itself. The record index counts from 0 and the grid row from 1.
void frmInventoryBarCodeList::FillRowFromRecord(int row, int record) {
    const ormalind::TextRows& table = *recordset;
    auto field = [&](const char* name) {
        return table.Text(record, table.IndexOf(QString::fromLatin1(name))).trimmed();
    };
    sgBarCodes.SetTextMatrix(row, 0, QString::number(row));
    if (bRef) {
        // The cell is cleared first, so a tick left from what the row showed before does not
        // survive when the barcode is not picked.
        sgBarCodes.SetTextMatrix(row, kPickColumn, QString());
        if (IsPicked(field("cbarcode"))) sgBarCodes.SetTextMatrix(row, kPickColumn, u"√"_qs);
    }
    for (const RecordField& f : std::span(kRecordFields, kRecordFieldCount))
        sgBarCodes.SetTextMatrix(row, Col(f.column), field(f.field));
    sgBarCodes.SetTextMatrix(row, Col(kColAbandon), AbandonText(field("bAbandon") == u"1"));
    sgBarCodes.SetTextMatrix(row, Col(kColState), QString::number(int(RowStateKind::Stored)));
}

// Fills a row from a barcode held in memory, for which the reading may have no record. The set's
// Data must be present, as it is dereferenced without a test. The caller gives the state, since
// the set alone does not tell whether it was stored.
void frmInventoryBarCodeList::FillRowFromBarCodeSet(int row, const ormalind::BarCodeSet& set,
                                                    RowStateKind state) {
    const ormalind::BarCodeData& d = *set.Data;
    const std::pair<ListColumn, QString> cells[] = {
        {kColBarCode, set.barCode},
        {kColInvCode, d.cInvCode},
        {kColInvName, d.cInvName},
        {kColInvCCode, d.cInvCCode},
        {kColInvCName, d.cInvCName},
        {kColInvStd, d.cInvStd},
        {kColAssUnit, d.cAssUnit},
        {kColBatch, d.cBatch},
        {kColMadeDate, d.dMDate},
        {kColValidDate, d.dVDate},
        {kColMassDays, QString::number(d.iMassDate)},
        {kColVenCode, d.cVenCode},
        {kColWhCode, d.cWhCode},
        {kColPosCode, d.cPostion},
        {kColUnitCost, d.fUnitCost},
        {kColCreateDate, set.createDate},
        {kColAbandon, AbandonText(set.abandoned)},
        {kColState, QString::number(int(state))},
        {kColRuleId, set.ruleId},
        {kColAssignId, set.assignmentId},
    };
    sgBarCodes.SetTextMatrix(row, 0, QString::number(row));
    if (bRef) sgBarCodes.SetTextMatrix(row, kPickColumn, IsPicked(set.barCode) ? u"√"_qs : "");
    for (const auto& [column, text] : cells) sgBarCodes.SetTextMatrix(row, Col(column), text);
    // Relies on the ten free columns standing next to each other in ListColumn: k = 3 writes
    // cFree[3] to the column three after kColFree1.
    for (int k = 0; k < 10; ++k)
        sgBarCodes.SetTextMatrix(row, Col(ListColumn(kColFree1 + k)), d.cFree[std::size_t(k)]);
}

RowStateKind frmInventoryBarCodeList::RowState(int row) const {
    Assert(row > 0 && row < sgBarCodes.Rows(), QStringLiteral("行越界"));
    // A state cell that does not read as 1 counts as Unsaved, so a row is treated as stored only
    // when it is marked so.
    return VarToLng(sgBarCodes.TextMatrix(row, Col(kColState))) == int(RowStateKind::Stored)
               ? RowStateKind::Stored
               : RowStateKind::Unsaved;
}

int frmInventoryBarCodeList::CurrentDataRow() const {
    const int row = sgBarCodes.Row();
    return row > 0 && row < sgBarCodes.Rows() ? row : 0;
}

bool frmInventoryBarCodeList::IsStoredRow(int row) const {
    // The row is tested first because RowState refuses row 0, the value CurrentDataRow gives when
    // there is no data row.
    return row > 0 && RowState(row) == RowStateKind::Stored;
}

void frmInventoryBarCodeList::UpdateCellEditing() {
    const int row = CurrentDataRow();
    if (row == 0) return;
    const bool pending = RowState(row) != RowStateKind::Stored;
    const int col = sgBarCodes.Col();
    // ReadOnly holds for the whole grid, not for one cell, so it is set again for the cell the
    // cursor is on. Everything is locked by default; only the barcode and the stock code of a row
    // not yet stored open up.
    sgBarCodes.ReadOnly = true;
    if (col == Col(kColBarCode)) {
        sgBarCodes.ReadOnly = !pending;
        // A pending row's barcode cell takes any scan up to 200 characters, also once the
        // rule is known: a cell as long as the rule would cut a longer scan silently into a
        // barcode that may read as valid, where the rule's own check refuses it by its length.
        if (pending) sgBarCodes.SetColMaxLength(col, kLongestTypedBarCode);
    } else if (col == Col(kColInvCode)) {
        sgBarCodes.ReadOnly = !pending;
    }
}

void frmInventoryBarCodeList::OnEnterCell() {
    const int row = CurrentDataRow();
    if (row == 0) return;
    try {
        // Button states depend on the row alone, so moving along the same row skips this.
        if (row != toolbarRow) UpdateToolbar();
        UpdateCellEditing();
        // Leaving the row being entered stores it.
        if (row != lastRow) EnterOtherRow(row);
    } catch (const std::exception& e) {
        // The error ends here, as this is an event handler. The cursor then returns to the row
        // whose store failed, so that its entry can be corrected.
        ShowActionError(e);
        PutBackToLastRow();
    }
}

void frmInventoryBarCodeList::OnGridKeyDown(int& keyCode, int) {
    // EndScan is asked only while scanning runs. If it does not take the key, Enter is handled as
    // in ordinary entry below.
    if (keyCode == keys::Enter && scanRun && EndScan()) {
        keyCode = 0;
        return;
    }
    if (keyCode == keys::Enter) {
        OnEnterKey();  // not consumed: the grid sees the key after the moves
        return;
    }
    if (keyCode != keys::Delete) return;
    // The key is cleared so that the grid does not act on it too. Deleting goes through the
    // button, the same way as a click on the toolbar.
    keyCode = 0;
    DispatchButton(Button::Delete);
}

// ---- toolbar ----

void frmInventoryBarCodeList::UpdateToolbar() {
    const int r = CurrentDataRow();
    // With the cursor on a row not yet stored, Save is on, while Add, New, Import, Modify, Search
    // and Refresh are off, so that entry has to be stored or removed first. With no data row at
    // all, Add, New and Search stay available.
    const bool stored = IsStoredRow(r);
    const bool hasRows = sgBarCodes.Rows() > 1;
    EnablePrintButtons(hasRows);
    EnableButton(Button::Delete, r > 0 && editRight);
    EnableButton(Button::Add, (r == 0 || stored) && editRight);
    EnableButton(Button::New, (r == 0 || stored) && editRight);
    EnableButton(Button::Import, (r == 0 || stored) && editRight && !bRef);
    EnableButton(Button::Modify, stored && editRight);
    EnableButton(Button::Save, r > 0 && !stored);
    EnableButton(Button::Rule, stored);
    EnableButton(Button::History, stored);
    for (Button id : {Button::Search, Button::Field, Button::Locate, Button::Refresh})
        EnableButton(id, r == 0 || stored);
    // The retired state is read from the text in the cell, so SetAbandoned has to write that cell
    // before it updates the toolbar. At most one of the two buttons is on.
    const QString abandon = r > 0 ? sgBarCodes.TextMatrix(r, Col(kColAbandon)) : QString();
    EnableButton(Button::Abandon, stored && editRight && abandon == kNotAbandonedText);
    EnableButton(Button::Reuse, stored && editRight && abandon == kAbandonedText);
    EnableButton(Button::Return, stored && bRef);
    // Remembered so that OnEnterCell can tell whether the cursor has changed rows since.
    toolbarRow = r;
    FinishUpdateToolbar();
    NotifyChanged();
}

std::shared_ptr<ormalind::BarCodeListPages> frmInventoryBarCodeList::FetchList() const {
    // The first step of the count and the first page; further rows are read as the grid shows
    // them, and counted while the window waits.
    UiWork work(TheUi(), QStringLiteral("正在读取条码……"));
    work.Set(0);
    return BarCodes().ListPages(condition);
}

void frmInventoryBarCodeList::TakeReading(std::shared_ptr<ormalind::BarCodeListPages> reading) {
    // No counting step may run between the old reading and the new one; LoadGrid starts the timer
    // again if there is more to count.
    if (countTimer_) countTimer_->stop();
    pages = std::move(reading);
    // Both pointers name the same reading: pages is used to count it, recordset to read its texts.
    // They have to change together.
    recordset = pages;
}

void frmInventoryBarCodeList::ShowRowCount() {
    if (!pages) return;
    // The row numbers fit their column: it widens for more digits, never narrows.
    const int digits = int(QString::number(sgBarCodes.Rows()).size());
    // A width of 0 means the column is hidden and stays so. Rows() includes the header: 1234
    // barcodes make 1235 rows, four digits, and so at least 240 + 4 * 120 = 720 twips.
    const int width = sgBarCodes.ColWidth(0);
    if (width > 0 && width < kRowNumberMargin + digits * kRowNumberDigit)
        sgBarCodes.SetColWidth(0, kRowNumberMargin + digits * kRowNumberDigit);
    lblRowCount.Caption = pages->Counted()
                              ? QStringLiteral("共 %1 条").arg(pages->RowCount())
                              : QStringLiteral("正在统计…已数 %1 条").arg(pages->RowCount());
}

void frmInventoryBarCodeList::CountUpTo(int row) {
    // Held here: the progress drawn on the way lets other work run, which may close the window.
    const std::shared_ptr<ormalind::BarCodeListPages> reading = pages;
    // Nothing to do when the count has ended or already reaches the row.
    if (!reading || reading->Counted() || reading->RowCount() >= row) return;
    // CountMore answers true at the end of the list, which ends the loop even if the row was not
    // reached. That is why INT_MAX counts the whole list.
    UiWork work(TheUi(), QStringLiteral("正在统计条码……"));
    while (reading->RowCount() < row && !reading->CountMore()) work.Set(reading->RowCount());
}

void frmInventoryBarCodeList::VisitListRows(
    const std::function<bool(int row, const controls::GridCells::RowTexts& texts)>& visit) {
    if (pages && !pages->Counted()) {
        // The rest is counted in one go here, so the timer is not needed any more.
        countTimer_->stop();
        CountUpTo(INT_MAX);
        // Tested again because the window may have been closed while the count showed its
        // progress.
        if (shownRows_) sgBarCodes.LoadGrownRows(*shownRows_);
        ShowRowCount();
        NotifyChanged();
    }
    // The loop runs over the grid's rows, so a row entered and not yet stored is visited too; a
    // visitor that needs stored barcodes has to look at the state text.
    for (int row = sgBarCodes.FixedRows(); row < sgBarCodes.Rows(); ++row)
        if (!visit(row, sgBarCodes.RowTexts(row))) return;
}

void frmInventoryBarCodeList::CountStep() {
    // A late tick may find the reading released or already counted by VisitListRows.
    if (!pages || !shownRows_ || pages->Counted()) {
        countTimer_->stop();
        return;
    }
    try {
        pages->CountMore();
    } catch (const std::exception& e) {
        // The rows counted so far stay shown; the count is not told as known.
        countTimer_->stop();
        lblRowCount.Caption = QStringLiteral("统计失败，已数 %1 条").arg(pages->RowCount());
        NotifyChanged();
        ShowActionError(e);
        return;
    }
    // The grid must have the new rows before the row count and the waiting cursor below look at
    // Rows().
    sgBarCodes.LoadGrownRows(*shownRows_);
    if (pages->Counted()) countTimer_->stop();
    ShowRowCount();
    if (countedRow_.wanted > 0) {
        // With {500, 199} waiting, a step that brings 400 data rows gives 400 and the cursor
        // stays; at 600 rows it gives 500 and the cursor moves there. If the list ends at 450, the
        // cursor goes to 450.
        const int reached = std::min(countedRow_.wanted, sgBarCodes.Rows() - 1);
        // A row being entered also ends the wait, since taking the cursor away from it would
        // trigger its store.
        if (sgBarCodes.Row() != countedRow_.shown || lastRow != 0) {
            countedRow_ = {};  // the user went elsewhere
        } else if (reached == countedRow_.wanted || pages->Counted()) {
            countedRow_ = {};
            sgBarCodes.SetRow(reached);
        }
    }
    NotifyChanged();
}

// ---- actions ----

void frmInventoryBarCodeList::RefreshList(std::shared_ptr<ormalind::BarCodeListPages> reading) {
    // Goes by the button state of the last UpdateToolbar and returns silently when Refresh is off.
    // Callers that changed rows or the cursor therefore update the toolbar first.
    if (!IsButtonEnabled(Button::Refresh)) return;
    // Fetched first: a list the database refuses leaves the grid as it was.
    TakeReading(reading ? std::move(reading) : FetchList());
    picked.Clear();
    // Rows not yet stored exist only in the grid and its entry fields, so they are taken out
    // before LoadGrid empties the grid and put back behind it.
    auto pending = TakePendingRows();
    LoadGrid();
    PutBackPendingRows(std::move(pending));
    UpdateToolbar();
}

void frmInventoryBarCodeList::GenerateBarCodes() {
    if (!IsButtonEnabled(Button::New)) return;
    Assert(editRight, QStringLiteral("您没有生成条码的权限."));
    RunEntryWindow(Context(), *login, EditMode::New);
    // Read again however the window was closed, since it may have stored barcodes before the user
    // left it.
    RefreshList();
}

void frmInventoryBarCodeList::EditBarCode() {
    const int r = CurrentDataRow();
    if (r == 0) return;
    Assert(editRight, QStringLiteral("您没有修改条码的权限."));
    // A row not yet stored has nothing on the server to load or change.
    if (RowState(r) != RowStateKind::Stored) return;
    const QString b = sgBarCodes.TextMatrix(r, Col(kColBarCode));
    if (BarCodes().IsUsed(b))
        RaiseError(QStringLiteral("条码'") + b + QStringLiteral("'已经被使用，不能修改."));
    // Out of the pick, and its check cell shows it, whatever happens to the edit.
    if (bRef)
        SetMark(r, false);
    else
        picked.Remove(b);
    // Loaded from the server by its barcode: the grid holds only display texts, while the entry
    // window needs the full set to edit and save.
    auto set = BarCodes().Load(b);
    if (!set) RaiseError(QStringLiteral("条码'") + b + QStringLiteral("'不存在"));
    RunEntryWindow(Context(), *login, EditMode::Modify, std::move(set));
    // RefreshList looks at the Refresh button, so its state is brought up to date first.
    UpdateToolbar();
    RefreshList();
}

void frmInventoryBarCodeList::DeleteBarCode() {
    const int r = CurrentDataRow();
    if (r == 0) return;
    Assert(editRight, QStringLiteral("您没有删除条码的权限."));
    if (RowState(r) == RowStateKind::Stored) {
        const QString b = sgBarCodes.TextMatrix(r, Col(kColBarCode)).trimmed();
        const QString question = QStringLiteral("确实要删除条形码'") + b + QStringLiteral("'?");
        if (TheUi().MsgBox(question, MsgButtons::YesNoDefaultNo, Caption) == MsgAnswer::Yes) {
            // The server goes first: if it refuses, the error leaves the mark and the grid row as
            // they were.
            BarCodes().Delete(b);
            picked.Remove(b);
            RemoveStoredRow(r);
            return;
        }
    } else {
        // A row entered in the grid and never stored: the server knows nothing of it.
        RemoveEntryRow(r);
    }
    // Reached after removing an unstored row and also after a No to the question; the list is read
    // again in both cases.
    UpdateToolbar();
    RefreshList();
}

void frmInventoryBarCodeList::RemoveStoredRow(int row) {
    // The reading's row at the grid row's place, when the grid shows the reading's rows in
    // their order up to it: the new reading keeps what was counted, one row less.
    const int place = row - 1;
    // Grid row 5 belongs to record 4 as long as both run in step. The barcode is compared to make
    // sure, because rows entered in the grid can shift the order. On a mismatch this stays null
    // and RefreshList fetches the list anew.
    std::shared_ptr<ormalind::BarCodeListPages> reading;
    if (pages && place < pages->RowCount() &&
        shownRows_->Text(place, pages->KeyField()) ==
            sgBarCodes.TextMatrix(row, Col(kColBarCode)).trimmed())
        reading = pages->WithoutRow(place);
    // Taken out of the grid before the refresh, so the deleted row is gone even when RefreshList
    // returns early because the cursor now stands on a row not yet stored.
    RemoveEntryRow(row);
    UpdateToolbar();
    RefreshList(std::move(reading));
}

// Shared by retiring and reusing, which differ in the button asked, the server call and the text
// written. The list is not read again, so the row stays visible even if it no longer meets the
// condition.
void frmInventoryBarCodeList::SetAbandoned(bool abandoned, const QString& refusal) {
    if (!IsButtonEnabled(abandoned ? Button::Abandon : Button::Reuse)) return;
    Assert(editRight, refusal);
    const int r = CurrentDataRow();
    if (r == 0) return;
    const QString b = sgBarCodes.TextMatrix(r, Col(kColBarCode));
    if (abandoned)
        BarCodes().Abandon(b);
    else
        BarCodes().Reuse(b);
    // Written only after the server has accepted the change; UpdateToolbar then reads this text to
    // swap the two buttons.
    sgBarCodes.SetTextMatrix(r, Col(kColAbandon), AbandonText(abandoned));
    UpdateToolbar();
    UpdateCellEditing();
}

void frmInventoryBarCodeList::AbandonBarCode() {
    SetAbandoned(true, QStringLiteral("您没有废弃条码的权限."));
}

void frmInventoryBarCodeList::ReuseBarCode() {
    SetAbandoned(false, QStringLiteral("您没有重用条码的权限."));
}

void frmInventoryBarCodeList::ShowRule() {
    if (!IsButtonEnabled(Button::Rule)) return;
    const int r = CurrentDataRow();
    if (!IsStoredRow(r)) return;
    // The row keeps only the rule's id, so the rule itself is loaded each time it is shown.
    otherWindows.ShowRule(*login, serviceRoot->GetRuleManager()->LoadRule(
                                      sgBarCodes.TextMatrix(r, Col(kColRuleId)).trimmed()));
}

void frmInventoryBarCodeList::ShowHistory() {
    if (!IsButtonEnabled(Button::History)) return;
    const int r = CurrentDataRow();
    if (IsStoredRow(r))
        otherWindows.ShowBarCodeHistory(*login, sgBarCodes.TextMatrix(r, Col(kColBarCode)));
}

void frmInventoryBarCodeList::FilterList() {
    if (!IsButtonEnabled(Button::Search)) return;
    frmBarCodeFilter& filter = Context().TheDialog<frmBarCodeFilter>();
    ShowModalThenExit(filter, [&] { filter.InitForm(*login); });
    // The new condition stays even when the database refuses it, until the next search.
    if (filter.bFiltered) {
        // Replaces the former condition as a whole. When the dialog was left without a search,
        // bFiltered is false and both condition and list stay as they are.
        condition = filter.Filter;
        // The caption tells that a search narrows the list, until a search without conditions.
        const QString base = bRef ? QStringLiteral("条形码参照") : QStringLiteral("条形码设置");
        // A condition of blanks only counts as none, so the mark in the caption goes away.
        Caption = condition.trimmed().isEmpty() ? base : base + QStringLiteral("（已筛选）");
        RefreshList();
    }
}

void frmInventoryBarCodeList::ChooseColumns() {
    if (!IsButtonEnabled(Button::Field)) return;
    ChooseShownColumns(Context(), *columnSet, sgBarCodes);
}

void frmInventoryBarCodeList::LocateInGrid() {
    if (!IsButtonEnabled(Button::Locate)) return;
    auto locator = std::make_shared<clsGridLocator>();
    // The locator is tied to the grid before the dialog receives it. The column set goes along, so
    // the dialog works with the same columns as the list.
    locator->InitGridLocator(sgBarCodes);
    frmLocator& dialog = Context().TheDialog<frmLocator>();
    dialog.InitForm(this, locator, columnSet);
    dialog.ShowModal();
}

}  // namespace tessarin
