/*
 * Shows barcode history events in a read-only grid, in one of two modes fixed by barCode_: one
 * barcode's events with the filter hidden, or the events that pass the filter. The constructor
 * wires the toolbar, keys and layout; InitForm stores the barcode before the common start, because
 * LoadWindow and ReadEvents test it. From there the path is the same at loading and on refresh:
 * ReadEvents fills events_, FillGrid cuts and shows them, and UpdateToolbar enables printing by
 * the grid's row count, so the three run in that order.
 */
#include "history/frmBarCodeHistory.h"

#include "common/host/LoginSession.h"
#include "core/Assert.h"
#include "core/Keys.h"
#include "db/Connection.h"
#include "frame/ColumnSpec.h"
#include "history/HistoryTexts.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

namespace {

// The filter row: a caption before each of its boxes, left to right, in twips.
struct FilterBox {
    const char16_t* caption;
    int captionWidth;
    int boxWidth;
};
constexpr FilterBox kFilterBoxes[] = {
    {u"条形码", 660, 2100}, {u"存货编码", 840, 1300}, {u"用户", 480, 1200},
    {u"操作", 480, 1300},   {u"日期从", 660, 1200},   {u"到", 300, 1200},
};
constexpr int kFilterTop = 780;
constexpr int kRowHeight = 300;
constexpr int kGap = 60;

// An empty box gives an invalid QDate, which ReadEvents takes as no bound on that side; text that
// is not an ISO date is refused, so a typing slip cannot silently widen the search.
QDate FilterDate(const controls::TextBox& box) {
    const QString text = box.Text.trimmed();
    if (text.isEmpty()) return {};
    const QDate date = QDate::fromString(text, Qt::ISODate);
    Assert(date.isValid(), QStringLiteral("日期'%1'不是 yyyy-mm-dd 格式的日期").arg(text));
    return date;
}

}  // namespace

frmBarCodeHistory::frmBarCodeHistory(ComponentContext& context)
    : FramedWindow(context, QStringLiteral("frmBarCodeHistory"), true) {
    Caption = QStringLiteral("条码历史");
    Label1.Caption = QStringLiteral("条 码 历 史");
    SetToolbar({
        ListPrintButtons(),
        Separator("tlb1"),
        {Button::Refresh, "tlbRefresh", u"刷新", 154, {keys::F5}, [this] { DoRefresh(); }},
        Separator("tlb2"),
        HelpButton(),
        ExitButton(),
    });
    LayoutDesign();
    SetGrid(sgHistory);
    Register(sgHistory, lblCount, txtBarCode, txtStock, txtUser, cmbAction, txtFrom, txtUntil);
    for (auto& label : lblFilter) Register(label);
    sgHistory.EnterCell = [this] { sgHistory.ReadOnly = true; };
    // Enter in a box of the filter reads again.
    for (controls::TextBox* box : {&txtBarCode, &txtStock, &txtUser, &txtFrom, &txtUntil})
        box->KeyDown = [this](int& keyCode, int) {
            if (keyCode != keys::Enter) return;
            // Zeroing the key consumes it; dispatching the button then runs the same action as a
            // click or F5.
            keyCode = 0;
            DispatchButton(Button::Refresh);
        };
}

frmBarCodeHistory::~frmBarCodeHistory() = default;

// Design geometry in twips: the toolbar, the centred title with the count before it and the
// filter below them in Picture1, the grid in Picture2.
void frmBarCodeHistory::LayoutDesign() {
    SetDesign({.width = 13500, .height = 8200, .picture1Height = 660, .title = {3000, 120}});
    lblCount.Container = &Picture1;
    lblCount.Left = 120;
    lblCount.Top = 300;
    lblCount.Width = Label1.Left - lblCount.Left - kGap * 2;  // up to the title
    lblCount.Height = kRowHeight;
    lblCount.BackStyle = 0;
    const auto boxes = FilterBoxes();
    // A caption and its box sit side by side, with two gaps after the box: the first caption
    // starts at 120, its box at 780, the next caption at 780 + 2100 + 120 = 3000. The last box
    // ends at 12440, inside the design width of 13500.
    int left = 120;
    for (size_t i = 0; i < std::size(kFilterBoxes); ++i) {
        controls::Label& label = lblFilter[i];
        label.Name = QStringLiteral("lblFilter%1").arg(i);
        label.Caption = QString::fromUtf16(kFilterBoxes[i].caption);
        label.Container = &Picture1;
        label.Alignment = 1;
        label.BackStyle = 0;
        label.Left = left;
        label.Top = kFilterTop + 40;
        label.Width = kFilterBoxes[i].captionWidth - kGap;
        label.Height = kRowHeight;
        left += kFilterBoxes[i].captionWidth;
        controls::Control& box = *boxes[i];
        box.Container = &Picture1;
        box.Left = left;
        box.Top = kFilterTop;
        box.Width = kFilterBoxes[i].boxWidth;
        box.Height = kRowHeight;
        left += kFilterBoxes[i].boxWidth + kGap * 2;
    }
    cmbAction.Style = 2;
    Picture2.Top = Picture1.Top + Picture1.Height;
    Picture2.Width = Width;
    Picture2.Height = Height - Picture2.Top;
    sgHistory.Container = &Picture2;
}

// LayoutDesign pairs these by index with kFilterBoxes and lblFilter, so a new or moved box has to
// change in all three, with the array sizes.
std::array<controls::Control*, 6> frmBarCodeHistory::FilterBoxes() {
    return {&txtBarCode, &txtStock, &txtUser, &cmbAction, &txtFrom, &txtUntil};
}

void frmBarCodeHistory::InitForm(LoginSession& login, const QString& barCode) {
    barCode_ = barCode;
    InitFormCommon(login);
}

void frmBarCodeHistory::LoadWindow() {
    const bool filtered = barCode_.isEmpty();
    for (auto& label : lblFilter) label.Visible = filtered;
    for (controls::Control* box : FilterBoxes()) box->Visible = filtered;
    // 780 + 300 + 120 = 1200 twips, in place of the design's 660, so that the filter row fits;
    // Picture2 is moved down to match below.
    Picture1.Height = kFilterTop + kRowHeight + 120;
    // One barcode's count names the barcode, which may be long: it takes the filter's row.
    if (!filtered) {
        lblCount.Top = kFilterTop + 40;
        lblCount.Width = Picture1.Width - lblCount.Left * 2;
    }
    Picture2.Top = Picture1.Top + Picture1.Height;
    if (filtered) {
        cmbAction.Clear();
        // The entry for every action comes first, at index 0; ReadEvents sets an action for later
        // indexes only.
        cmbAction.AddItem(QStringLiteral("（全部）"), 0);
        for (ormalind::HistoryAction action : ormalind::HistoryActions())
            cmbAction.AddItem(ormalind::HistoryActionName(action), int(action));
        cmbAction.SetListIndex(0);
    }
    using controls::kAlignCentre;
    using controls::kAlignLeft;
    // The order must match the kCol constants, by which FillGrid writes the cells.
    static const ColumnSpec kColumns[kColumnCount] = {
        {.caption = u"序号", .width = 600, .alignment = kAlignCentre},
        {.caption = u"时间", .width = 1900, .alignment = kAlignLeft},
        {.caption = u"操作", .width = 900, .alignment = kAlignLeft},
        {.caption = u"条形码", .width = 2000, .alignment = kAlignLeft},
        {.caption = u"存货编码", .width = 1100, .alignment = kAlignLeft},
        {.caption = u"修改内容", .width = 3600, .alignment = kAlignLeft},
        {.caption = u"用户", .width = 1000, .alignment = kAlignLeft},
        {.caption = u"登录日期", .width = 1100, .alignment = kAlignLeft},
        {.caption = u"工作站", .width = 1200, .alignment = kAlignLeft},
        {.caption = u"窗口", .width = 1100, .alignment = kAlignLeft},
    };
    ApplyColumns(sgHistory, kColumns);
    events_ = ReadEvents();
    FillGrid();
    UpdateToolbar();
}

void frmBarCodeHistory::BindPrint() {
    Printer().BindControls(&Label1, &sgHistory, prt.get(), nullptr);
}

void frmBarCodeHistory::ReleaseCollections() {
    events_.clear();
}

void frmBarCodeHistory::Form_Unload(int&) {
    ExitForm();
}

std::vector<ormalind::HistoryEvent> frmBarCodeHistory::ReadEvents() const {
    db::Connection& connection = login->Connection();
    if (!barCode_.isEmpty()) return serviceRoot->GetBarCodeSetManager()->HistoryOf(barCode_);
    ormalind::HistoryFilter filter;
    filter.barCode = txtBarCode.Text;
    filter.stockCode = txtStock.Text;
    filter.user = txtUser.Text;
    if (const int index = cmbAction.ListIndex(); index > 0)
        filter.action = ormalind::HistoryAction(cmbAction.ItemData(index));
    const QDate from = FilterDate(txtFrom), until = FilterDate(txtUntil);
    // With one date missing the range stays open on that side; the same day twice is allowed and
    // covers that day.
    Assert(!from.isValid() || !until.isValid() || from <= until,
           QStringLiteral("开始日期不能晚于结束日期"));
    if (from.isValid()) filter.from = history::StartOfDayUtc(from);
    // The bound is the start of the following day, so the last day counts in full: until
    // 2024-03-05 becomes the UTC text of 2024-03-06 00:00 local time.
    if (until.isValid()) filter.until = history::StartOfDayUtc(until.addDays(1));
    // Asks for one event more than is shown, which tells FillGrid that there are more without a
    // separate count.
    return ormalind::BarCodeHistory::Find(connection, filter, kMostEvents + 1);
}

void frmBarCodeHistory::FillGrid() {
    // With 10001 events read, more_ is set and the extra one dropped, leaving 10000; a single
    // barcode's events are not cut.
    more_ = barCode_.isEmpty() && int(events_.size()) > kMostEvents;
    if (more_) events_.resize(kMostEvents);
    // Row 0 holds the headings, so event i goes to row i + 1, and an empty result leaves one row.
    sgHistory.SetRows(int(events_.size()) + 1);
    for (size_t i = 0; i < events_.size(); ++i) {
        const ormalind::HistoryEvent& e = events_[i];
        const int row = int(i) + 1;
        sgHistory.SetTextMatrix(row, kColNo, QString::number(row));
        sgHistory.SetTextMatrix(row, kColTime, history::LocalTime(e.changedAt));
        sgHistory.SetTextMatrix(row, kColAction, ormalind::HistoryActionName(e.action));
        sgHistory.SetTextMatrix(row, kColBarCode, e.barCode.trimmed());
        sgHistory.SetTextMatrix(row, kColStock, e.stockCode);
        sgHistory.SetTextMatrix(row, kColChanges, history::OneLine(e.changes));
        sgHistory.SetTextMatrix(row, kColUser, e.user);
        sgHistory.SetTextMatrix(row, kColLoginDate, e.loginDate);
        sgHistory.SetTextMatrix(row, kColWorkstation, e.workstation);
        sgHistory.SetTextMatrix(row, kColWindow, history::WindowTitle(e.window));
    }
    // Moves the cursor off the heading row onto the first event; a cursor already on an event row
    // is left where it is.
    if (sgHistory.Rows() > 1 && sgHistory.Row() == 0) {
        sgHistory.SetCol(kColTime);
        sgHistory.SetRow(1);
    }
    sgHistory.ReadOnly = true;
    const QString count = QStringLiteral("%1个事件").arg(events_.size());
    lblCount.Caption = !barCode_.isEmpty()
                           ? QStringLiteral("条形码'%1'：").arg(barCode_.trimmed()) + count
                       : more_ ? QStringLiteral("最近的%1（还有更早的，请缩小查询范围）").arg(count)
                               : count;
}

void frmBarCodeHistory::UpdateToolbar() {
    const bool hasRows = sgHistory.Rows() > 1;
    EnablePrintButtons(hasRows);
    EnableButton(Button::Refresh, true);
    FinishUpdateToolbar();
    NotifyChanged();
}

void frmBarCodeHistory::DoRefresh() {
    // A refused date raises here before events_ is assigned, so the grid keeps the events it
    // showed.
    events_ = ReadEvents();
    FillGrid();
    UpdateToolbar();
}

void ShowBarCodeHistory(ComponentContext& context, LoginSession& login, const QString& barCode) {
    // The window is a local object, so it lives until the modal show returns; its exit runs from
    // Form_Unload.
    frmBarCodeHistory window(context);
    window.InitForm(login, barCode);
    window.ShowModal();
}

}  // namespace tessarin
