/*
 * Edits one barcode of a stock item in a one-row grid and passes what is typed to the composer,
 * which holds the item, the rule, the values and the segments. Data runs both ways: LoadData
 * copies the composer's values and parts into the grid, UpdateData copies them back before a save,
 * and an accepted cell edit reaches the composer at once through OnValidateEdit. The composer
 * reports a new item or rule through callbacks, and a new rule rebuilds the grid's columns.
 * InitForm has to run before LoadWindow, because it sets the mode and attaches the services that
 * loading uses. Printing reads hidden text boxes and a second grid, filled from the visible one.
 */
#include "barcodes/frmInventoryBarCode.h"

#include "barcodes/EntryKinds.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "lookups/PickLists.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

namespace code = ormalind::SourceCode;
using barcodes::EntryKind;

namespace {

constexpr int kStockCode = 0;
constexpr int kStockName = 1;
constexpr int kHeaderRows = 2;
// Rows count from zero, so with header rows 0 and 1 the barcode's values stand in row 2, the
// single data row of the entry grid.
constexpr int kDataRow = 2;
constexpr int kNumberColWidth = 600;
constexpr int kValueColWidth = 1000;
constexpr int kPrintBarCodeWidth = 2000;
constexpr int kEntryMaxLength = 30;
constexpr int kDateOrDaysMaxLength = 10;
constexpr int kGs1ScanMaxLength = 200;  // the longest GS1 scan a cell takes
constexpr int kMinLowerPanel = 1000;
constexpr int kMinGridHeight = 100;
constexpr int kStatusHeight = 300;  // the line under the grid

const QString kBarCodeCaption = QStringLiteral("条形码");

// Column style of an input column by the kind of its entry.
struct InputStyle {
    int referenceKind;
    int inputKind;
};
// PlainText has no case of its own: it takes the default, a text cell with no button. WholeNumber
// also gets no button but keeps its own input kind.
InputStyle StyleOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::PickList:
            return {controls::kReferencePickButton, controls::kInputText};
        case EntryKind::Number:
            return {controls::kReferenceNumberButton, controls::kInputNumber};
        case EntryKind::Date:
            return {controls::kReferenceDateButton, controls::kInputDate};
        case EntryKind::WholeNumber:
            return {controls::kReferenceNone, controls::kInputWholeNumber};
        default:
            return {controls::kReferenceNone, controls::kInputText};
    }
}

}  // namespace

frmInventoryBarCode::frmInventoryBarCode(ComponentContext& context)
    : FramedWindow(context, QStringLiteral("frmInventoryBarCode"), true, false) {
    Caption = QStringLiteral("生成条形码");
    composer.caption = Caption;
    SetToolbar({
        PrintButton(),
        PreviewButton(),
        OutputButton(),
        Separator("tlb1"),
        {Button::Add, "tlbAdd", u"新建", 323, {}, [this] { NewBarCode(); }},
        {Button::Save, "tlbSave", u"保存", 1145, {keys::F6}, [this] { SaveBarCode(); }},
        {Button::Cancel, "tlbCancel", u"放弃", 316, {}, [this] { CancelEdit(); }},
        {Button::Batch, "tlbBatch", u"批量生成", 301, {}, [this] { GenerateMany(); }},
        Separator("tlb3"),
        HelpButton(),
        ExitButton(),
    });
    LayoutDesign();
    WireEvents();
}

frmInventoryBarCode::~frmInventoryBarCode() = default;

// ---- Design --------------------------------------------------------------------------------

// Design geometry in twips: the stock boxes in Picture1, the rule labels and the grid in
// Picture2.
void frmInventoryBarCode::LayoutDesign() {
    SetDesign({.width = 9600, .height = 6000, .toolbarHeight = 570, .picture1Height = 600});
    Toolbar1.Visible = false;  // the window toolbar control shows the buttons by default
    Picture1.BorderStyle = 0;
    Picture2.BorderStyle = 0;

    headItems.Container = &Picture1;
    headItems.Left = 120;
    headItems.Top = 120;
    headItems.Width = 9000;
    headItems.Height = 360;
    headItems.SetCount(2);
    const struct {
        const char16_t* caption;
        int left;
        int width;
    } boxes[] = {{u"存货编码", 0, 3600}, {u"存货名称", 4200, 4800}};
    // The boxes sit relative to headItems, the print controls relative to Picture1, so headItems'
    // own offset is added. For the name box the label lands at 120 + 4200 = 4320, its text at 4320
    // + 900 = 5220 with a width of 4800 - 900 = 3900.
    for (int i = 0; i < 2; ++i) {
        controls::HeaderItem& box = headItems.Item(i);
        box.caption = QString::fromUtf16(boxes[i].caption);
        box.Left = boxes[i].left;
        box.Top = 0;
        box.Width = boxes[i].width;
        box.Height = 300;
        box.CaptionWidth = 900;
        box.maxlength = kEntryMaxLength;
        // What the print document reads: the boxes' texts and captions at the same place.
        Text1[i].Name = QStringLiteral("Text1(%1)").arg(i);
        Label5[i].Name = QStringLiteral("Label5(%1)").arg(i);
        Label5[i].Caption = box.caption;
        for (controls::Control* c : {static_cast<controls::Control*>(&Text1[i]),
                                     static_cast<controls::Control*>(&Label5[i])}) {
            c->Container = &Picture1;
            c->Visible = false;
            c->Top = headItems.Top + box.Top;
            c->Height = box.Height;
        }
        Label5[i].Left = headItems.Left + box.Left;
        Label5[i].Width = box.CaptionWidth;
        Text1[i].Left = Label5[i].Left + box.CaptionWidth;
        Text1[i].Width = box.Width - box.CaptionWidth;
    }
    headItems.Item(kStockCode).referbutton = controls::kReferButtonPick;
    headItems.Item(kStockName).maxlength = 0;

    Label1.Caption = QStringLiteral("条码规则");
    Label3.Caption = QStringLiteral("规则内容");
    Label2.Caption = QStringLiteral("空规则");
    Label4.Caption = QStringLiteral("空");
    const struct {
        controls::Label* label;
        int left;
        int top;
        int width;
    } labels[] = {{&Label1, 120, 120, 900},
                  {&Label2, 1080, 120, 8000},
                  {&Label3, 120, 450, 900},
                  {&Label4, 1080, 450, 8000}};
    for (const auto& l : labels) {
        l.label->Container = &Picture2;
        l.label->Left = l.left;
        l.label->Top = l.top;
        l.label->Width = l.width;
        l.label->Height = 255;
    }
    sgBarCode.Width = 9360;
    sgBarCode.Height = 2400;
    SetGrid(sgBarCode);
    lblStatus.Container = &Picture2;
    lblStatus.Height = kStatusHeight;
    sgPrint.Visible = false;
    sgPrint.Container = &Picture2;
    Picture2.Resize = [this] { LayoutLowerPanel(); };
    Register(headItems, Label2, Label3, Label4, sgBarCode, lblStatus, sgPrint, Text1[0], Text1[1],
             Label5[0], Label5[1]);
}

// The base class lays out the panels first; only then is the lower panel held at its minimum
// height and its content placed, since LayoutLowerPanel reads the final size.
void frmInventoryBarCode::Form_Resize() {
    FramedWindow::Form_Resize();
    if (Picture2.Height < kMinLowerPanel) Picture2.Height = kMinLowerPanel;
    LayoutLowerPanel();
}

// The grid starts at the labels' left edge just below the rule content, keeps that margin on
// both sides and fills the rest of the panel.
void frmInventoryBarCode::LayoutLowerPanel() {
    const int margin = Label1.Left;
    sgBarCode.Left = margin;
    sgBarCode.Top = Label4.Top + Label4.Height;
    sgBarCode.Width = std::max(0, Picture2.ScaleWidth() - 2 * margin);
    // With the design labels the grid starts at 450 + 255 = 705. An inner height of 3000 leaves
    // 3000 - 705 - 300 = 1995 for the grid and puts the status line at 2700. A panel 1000 high
    // would give -5, so the minimum of 100 applies.
    sgBarCode.Height =
        std::max(kMinGridHeight, Picture2.ScaleHeight() - sgBarCode.Top - kStatusHeight);
    lblStatus.Left = margin;
    lblStatus.Top = sgBarCode.Top + sgBarCode.Height;
    lblStatus.Width = sgBarCode.Width;
}

void frmInventoryBarCode::WireEvents() {
    // The composer drives the display: when it takes another item or rule it calls back here, so
    // the methods that call SetInventory don't update the boxes or the columns themselves.
    composer.InventoryChanged = [this] { ShowInventory(); };
    composer.RuleChanged = [this] { SetRule(); };
    composer.SaveRequested = [this] { SaveBarCode(); };

    // The stock code is checked when the box is left. An unknown code or a failed load is shown as
    // a message and sets cancel, so that the wrong code is not accepted.
    headItems.Validate = [this](int index, int& cancel) {
        if (index != kStockCode) return;
        try {
            ValidateStockCode();
        } catch (const std::exception& e) {
            ShowWindowError(e);
            cancel = 1;
        }
    };
    headItems.KeyPress = [this](int index, int& keyAscii) {
        // The name box only mirrors the loaded item. Zeroing its keys here and in KeyDown and
        // KeyUp keeps it from being typed into while it stays enabled.
        if (index == kStockName) {
            keyAscii = 0;
        } else if (keyAscii == keys::Enter) {
            // Enter runs the same check as leaving the box, called directly so that its cancel
            // result can be read. After a refused code the focus stays where it is; otherwise it
            // goes to the grid, on the first cell that takes input.
            keyAscii = 0;
            int cancel = 0;
            headItems.Validate(kStockCode, cancel);
            if (cancel != 0) return;
            MoveToFirstInput();
            SetFocus(sgBarCode);
        }
    };
    const auto swallowName = [](int index, int& keyCode, int) {
        if (index == kStockName) keyCode = 0;
    };
    headItems.KeyDown = swallowName;
    headItems.KeyUp = swallowName;
    headItems.ReferClick = [this](int index, QString& text) {
        if (index != kStockCode) return;
        PickInventory();
        // PickInventory writes the box itself, and the composer may rewrite it. Reading the box
        // back makes the control's own text agree with whatever came of the pick, including a
        // cancelled one.
        text = headItems.ItemText(kStockCode);
    };

    sgBarCode.ValidateEdit = [this](QString& text, int& cancel, int row, int col) {
        OnValidateEdit(text, cancel, row, col);
    };
    sgBarCode.CellButtonClick = [this](QString& text, int row, int col) {
        OnCellButtonClick(text, row, col);
    };
    sgBarCode.KeyDown = [this](int& keyCode, int shift) { OnGridKeyDown(keyCode, shift); };
    sgBarCode.EnterCell = [this] {
        if (sgBarCode.Row() != 0) SetCellReadOnly();
    };
}

// ---- Opening, loading, closing -------------------------------------------------------------

void frmInventoryBarCode::InitForm(LoginSession& loginSession, EditMode openMode,
                                   std::shared_ptr<ormalind::BarCodeSet> stored) {
    InitFormCommon(loginSession);
    // New mode starts without a stored barcode. For any other mode a stored one is required, and
    // the composer takes over the pointer; LoadWindow later reads the stock code from it.
    if (openMode == EditMode::New) {
        composer.mode = EditMode::New;
    } else {
        Assert(stored != nullptr, QStringLiteral("barCodeSet cannot be nothing"));
        composer.mode = EditMode::Modify;
        composer.barCodeSet = std::move(stored);
    }
    composer.changed = false;
    inventoryCo_ = loginSession.NewInventoryCo();
    QString message;
    // The null test comes first, so Init is called only on an object that exists. When there is
    // none, the error carries an empty message after its prefix.
    if (!inventoryCo_ || !inventoryCo_->Init(loginSession.AccountInfo(), message))
        RaiseError(QStringLiteral("不能初始化InventoryCo对象,") + message);
    warehouseCo_ = loginSession.NewWarehouseCo();
    vendorCo_ = loginSession.NewVendorCo();
    positionCo_ = loginSession.NewPositionCo();
    // The composer receives plain pointers to objects that this window owns or reaches through
    // serviceRoot. They have to outlive its use of them, which is why ReleaseCollections releases
    // the composer before resetting the lookup objects.
    composer.Attach({serviceRoot->GetRuleManager().get(), serviceRoot->GetBarCodeSetManager().get(),
                     serviceRoot->GetDataSourceTypes(), vendorCo_.get(), warehouseCo_.get(),
                     positionCo_.get(), &loginSession.Connection(), &TheUi()});
}

void frmInventoryBarCode::LoadWindow() {
    InitControl();
    // Existing barcodes load in a fixed order: the item, then the stored data and finally the
    // grid, since LoadData does nothing until the composer has both parts and data. If any step
    // throws, the message is shown and the window goes on without an item instead of failing to
    // open.
    try {
        if (composer.mode == EditMode::New) {
            composer.SetInventory(std::nullopt, false);
        } else {
            const QString stockCode = composer.barCodeSet->Data->cInvCode;
            auto found = LoadInventory(stockCode);
            Assert(found.has_value(),
                   QStringLiteral("存货'") + stockCode + QStringLiteral("'不存在"));
            composer.SetInventory(std::move(found), false);
            composer.LoadExisting(composer.barCodeSet);
            LoadData();
        }
    } catch (const std::exception& e) {
        ShowWindowError(e);
        composer.SetInventory(std::nullopt, true);
    }
    UpdateToolbar();
}

void frmInventoryBarCode::BindPrint() {
    clsPrintItf& p = Printer();
    // Text1 and Label5 are not shown in the window, only printed.
    p.PrintHiddenHeader = true;
    const int boxTop = headItems.Top;
    // The last argument shifts a control's position for printing. For the stock boxes it comes to
    // 120 + 0 - 120 = 0 with the design geometry. The rule labels live in Picture2 with tops of
    // their own, so they are moved down by Picture1's height to print below the boxes.
    p.AddHeaderItem(Text1[0], &Label5[0], boxTop + headItems.Item(0).Top - Text1[0].Top);
    p.AddHeaderItem(Text1[1], &Label5[1], boxTop + headItems.Item(1).Top - Text1[1].Top);
    p.AddHeaderItem(Label2, &Label1, Picture1.Height);
    p.AddHeaderItem(Label4, &Label3, Picture1.Height);
    p.BindControls(nullptr, &sgPrint, prt.get(), nullptr);
}

void frmInventoryBarCode::Form_QueryUnload(int& cancel, int unloadMode) {
    // A value typed but not yet taken counts too: its check runs first, and a refused one
    // keeps the window open.
    if (!composer.changed && sgBarCode.IsEditing() && sgBarCode.CommitEdit() != 0) {
        cancel = 1;
        return;
    }
    // The unchanged flag is read only here, after the commit above, so a value taken from an open
    // cell a moment ago still leads to the question about saving.
    QueryUnloadWithSave(cancel, !composer.changed,
                        QStringLiteral("条形码设置已经修改，是否需要保存？"),
                        [this] { SaveBarCode(); });
}

void frmInventoryBarCode::ReleaseCollections() {
    composer.Release();
    inventoryCo_.reset();
    warehouseCo_.reset();
    vendorCo_.reset();
    positionCo_.reset();
}

void frmInventoryBarCode::ShowWindowError(const std::exception& e) {
    TheUi().MsgBox(DescriptionOf(e), MsgButtons::Ok, Caption);
}

// ---- The stock item and the rule -----------------------------------------------------------

std::optional<InventoryRecord> frmInventoryBarCode::LoadInventory(const QString& stockCode) {
    Assert(inventoryCo_ != nullptr, QStringLiteral("窗口尚未初始化"));
    InventoryRecord record;
    QString message;
    // There are three outcomes: a failed load raises the service's message, a load that yields a
    // blank code returns nullopt, and anything else returns the record. Callers decide whether
    // nullopt is an error, as ValidateStockCode does with its own message.
    if (!inventoryCo_->Load(stockCode, record, message)) RaiseError(message);
    if (record.code.trimmed().isEmpty()) return std::nullopt;
    return record;
}

void frmInventoryBarCode::ShowInventory() {
    headItems.SetItemText(kStockCode, composer.item ? composer.item->code : QString());
    headItems.SetItemText(kStockName, composer.item ? composer.item->name.trimmed() : QString());
}

void frmInventoryBarCode::SetRule() {
    const auto& rule = composer.rule;
    Label2.Caption = rule ? rule->ruleName : QStringLiteral("空规则");
    Label4.Caption = rule ? rule->ruleText() : QStringLiteral("空");
    // The column layout depends on the rule alone, so each rule change rebuilds it. This doesn't
    // fill in the values; LoadData does that afterwards.
    if (rule)
        BuildColumns();
    else
        ResetGrid();
    UpdateToolbar();
}

void frmInventoryBarCode::ValidateStockCode() {
    const QString typed = headItems.ItemText(kStockCode).trimmed();
    // Leaving the box with the code unchanged must not start a new barcode and drop the values
    // typed so far. An emptied box passes on with next unset, which asks the composer for no item.
    if (composer.item && composer.item->code == typed) return;
    std::optional<InventoryRecord> next;
    if (!typed.isEmpty()) {
        next = LoadInventory(typed);
        Assert(next.has_value(),
               QStringLiteral("存货'") + typed + QStringLiteral("'不存在或者没有权限."));
    }
    StartBarCodeOf(std::move(next));
}

void frmInventoryBarCode::StartBarCodeOf(std::optional<InventoryRecord> next) {
    // The code is copied before SetInventory, because that call may replace the item. Going from
    // A01 to B02, or from no item to A01, starts new data; ending with A01 again, or with no item,
    // leaves the data alone.
    const std::optional<QString> before =
        composer.item ? std::optional<QString>(composer.item->code) : std::nullopt;
    try {
        composer.SetInventory(std::move(next), true);
    } catch (...) {
        // The composer may have changed part of its state before it threw, so the buttons are
        // brought up to date before the caller gets the error.
        UpdateToolbar();
        throw;
    }
    // A save that did not happen (a cell edit refused it) keeps the item with every value
    // typed: only an item taken starts a new barcode.
    const std::optional<QString> after =
        composer.item ? std::optional<QString>(composer.item->code) : std::nullopt;
    if (composer.item && after != before) {
        composer.NewBarCodeData();
        LoadData();
    }
    UpdateToolbar();
}

void frmInventoryBarCode::PickInventory() {
    try {
        const auto picked =
            lookups::PickInventory(TheUi(), *login, headItems.ItemText(kStockCode).trimmed(),
                                   lookups::InventoryPickFor::EntryWindow);
        if (!picked) return;
        headItems.SetItemText(kStockCode, picked->code);
        headItems.SetItemText(kStockName, picked->name);
        StartBarCodeOf(LoadInventory(picked->code));
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

// ---- The grid ------------------------------------------------------------------------------

void frmInventoryBarCode::BuildColumns() {
    const auto& rule = *composer.rule;
    const auto& types = *serviceRoot->GetDataSourceTypes();
    const int itemCount = int(rule.Items.size());
    auto& g = sgBarCode;
    g.MergeCells = true;
    g.SetRows(kHeaderRows + 1);
    // Each rule item can need an input column and always gets a segment column, so 2 * itemCount +
    // 1 is the upper bound, trimmed at the end. With three items, one of them without entry, the
    // grid starts with 7 columns, uses 1 and 2 for input and 3 to 5 for segments, and ends with 2
    // + 3 + 1 = 6.
    g.SetCols(2 * itemCount + 1);
    g.SetFixedRows(kHeaderRows);
    g.SetFixedCols(1);
    g.SetMergeRow(0, true);
    g.SetMergeRow(1, true);
    g.SetTextMatrix(0, 0, QStringLiteral(" "));
    g.SetTextMatrix(1, 0, QStringLiteral(" "));
    g.SetColWidth(0, kNumberColWidth);
    g.SetMergeCol(0, true);
    hasWarehouseInput = false;

    int c = 1;
    for (const auto& ruleItem : rule.Items) {
        const int t = ruleItem->sourceType;
        const EntryKind kind = barcodes::EntryKindOf(t);
        // Such an item takes no input column, and c doesn't advance, so the input columns stay
        // contiguous. It still gets its segment column below.
        if (kind == EntryKind::None) continue;
        const QString name = types.NameOf(t);
        g.SetTextMatrix(0, c, name);
        g.SetTextMatrix(1, c, name);
        g.SetMergeCol(c, true);
        const InputStyle style = StyleOf(kind);
        g.SetColumnStyle(c, -1, style.referenceKind, style.inputKind);
        g.SetColDecimals(c, -1);
        switch (kind) {
            case EntryKind::PlainText:
                g.SetColMaxLength(c, ruleItem->length);
                break;
            case EntryKind::Number:
                g.SetColMaxLength(c, kEntryMaxLength);
                g.SetColDecimals(c, barcodes::DecimalsOf(ruleItem->relatedValue));
                break;
            case EntryKind::Date:
            case EntryKind::WholeNumber:
                g.SetColMaxLength(c, kDateOrDaysMaxLength);
                break;
            default:
                g.SetColMaxLength(c, kEntryMaxLength);
                break;
        }
        if (t == code::Warehouse) hasWarehouseInput = true;
        // The column remembers its source type, the key by which LoadData, UpdateData, the pickers
        // and the read-only check find what a cell stands for. A column whose type is not set here
        // would read and write the wrong value.
        g.SetColData(c, t);
        g.SetColWidth(c, kValueColWidth);
        ++c;
    }
    inputCount = std::int16_t(c - 1);
    // A GS1 scan may arrive in any input cell of a GS1 rule: the cells take its whole text as
    // typed, and a value that does not fit is refused when it is taken.
    if (ormalind::IsGs1ElementStringType(rule.barCodeType)) {
        for (int col = 1; col <= inputCount; ++col) {
            g.SetColEditType(col, controls::kInputText);
            g.SetColMaxLength(col, kGs1ScanMaxLength);
            g.SetColScanField(col, true);
        }
    }

    // Every segment column carries the same band text in header row 0, which is a merging row, so
    // they appear under one heading with the rule's total length, such as 条形码(20) for a length of
    // 20. Row 1 names each segment with its own length.
    const QString band = QStringLiteral("条形码(") + QString::number(rule.length) + u')';
    for (int j = 0; j < itemCount; ++j) {
        const auto& ruleItem = *rule.Items[j];
        const int col = inputCount + 1 + j;
        g.SetTextMatrix(0, col, band);
        g.SetTextMatrix(1, col,
                        types.NameOf(ruleItem.sourceType) + QStringLiteral("条码(") +
                            QString::number(ruleItem.length) + u')');
        g.SetColumnStyle(col, -1, controls::kReferenceNone, controls::kInputText);
        g.SetColDecimals(col, -1);
        g.SetColMaxLength(col, ruleItem.length);
        g.SetColData(col, ruleItem.sourceType);
        g.SetMergeCol(col, true);
        g.SetColWidth(col, kValueColWidth);
        g.SetColScanField(col, true);  // a segment's text, typed or scanned
    }
    g.SetCols(inputCount + itemCount + 1);
    for (int col = 0; col < g.Cols(); ++col) g.SetColAlignment(col, controls::kAlignCentre);
}

void frmInventoryBarCode::ResetGrid() {
    auto& g = sgBarCode;
    // The grid grows to 2 by 2 before the fixed row and column are set and then shrinks to the
    // single caption cell. With one row left, MoveToFirstInput finds no data row and UpdateToolbar
    // turns printing off.
    g.SetRows(2);
    g.SetCols(2);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetCols(1);
    g.SetTextMatrix(0, 0, kBarCodeCaption);
    g.SetColWidth(0, g.Width);
    inputCount = 0;
    hasWarehouseInput = false;
    lblStatus.Caption.clear();  // no barcode without a rule
}

void frmInventoryBarCode::LoadData() {
    const auto& parts = composer.parts;
    if (!parts || !composer.data) return;
    auto& g = sgBarCode;
    g.SetRows(kDataRow + 1);
    g.SetTextMatrix(kDataRow, 0, QStringLiteral("1"));
    for (int c = 1; c <= inputCount; ++c)
        g.SetTextMatrix(kDataRow, c, composer.data->ValueOf(g.ColData(c)));
    // Segments follow the input columns in rule order: with two inputs, part 0 goes to column 3
    // and part 1 to column 4. The second bound stops at the last column if there are more parts
    // than columns.
    for (int i = 0; i < int(parts->Items.size()) && inputCount + 1 + i < g.Cols(); ++i)
        g.SetTextMatrix(kDataRow, inputCount + 1 + i, parts->Items[i].value);
    SetCellReadOnly();
    ShowWholeBarCode();
}

// The whole barcode a save will store, as its values and segments stand.
void frmInventoryBarCode::ShowWholeBarCode() {
    if (composer.rule && composer.parts)
        lblStatus.Caption =
            QStringLiteral("条形码：%1")
                .arg(barcodes::BarCodeComposer::FullBarCodeText(*composer.parts, *composer.rule));
}

// The reverse of LoadData, using the same column mapping and trimming each cell. The grid must
// still have the columns of the rule that the parts belong to.
void frmInventoryBarCode::UpdateData() {
    const auto& parts = composer.parts;
    if (!parts || !composer.data) return;
    const auto& g = sgBarCode;
    for (int c = 1; c <= inputCount; ++c)
        composer.data->SetValueOf(g.ColData(c), g.TextMatrix(kDataRow, c).trimmed());
    for (int i = 0; i < int(parts->Items.size()) && inputCount + 1 + i < g.Cols(); ++i)
        parts->Items[i].value = g.TextMatrix(kDataRow, inputCount + 1 + i).trimmed();
}

// ReadOnly belongs to the whole grid, not to a cell, so it has to be set again whenever the
// current cell moves or the data is reloaded. Input columns can be edited, segments only if their
// source type allows it, and column 0 leaves the flag as it was.
void frmInventoryBarCode::SetCellReadOnly() {
    const int col = sgBarCode.Col();
    if (col >= 1 && col <= inputCount)
        sgBarCode.ReadOnly = false;
    else if (col > inputCount)
        sgBarCode.ReadOnly = !barcodes::IsSegmentEditable(sgBarCode.ColData(col));
}

void frmInventoryBarCode::MoveToFirstInput() {
    auto& g = sgBarCode;
    // A cell of the barcode already current, or being edited, stays so.
    if (g.Rows() <= kDataRow || g.Row() == kDataRow || g.IsEditing()) return;
    for (int col = 1; col < g.Cols(); ++col)
        if (col <= inputCount || barcodes::IsSegmentEditable(g.ColData(col))) {
            g.SetRow(kDataRow);
            g.SetCol(col);
            SetCellReadOnly();
            return;
        }
}

void frmInventoryBarCode::OnValidateEdit(QString& text, int& cancel, int row, int col) {
    try {
        // A GS1 scan into any cell fills every value and segment of the barcode.
        if (col >= 1 && composer.TakeGs1Scan(text)) {
            LoadData();
            // text goes back to the grid as the content of the edited cell. LoadData has just
            // filled that cell from the scan, so its value is read back; otherwise the raw scan
            // would overwrite it.
            text = sgBarCode.TextMatrix(row, col);
            UpdateToolbar();
        } else if (col >= 1 && col <= inputCount) {
            // SetValue returns the text as the composer accepted it, which replaces what was
            // typed. If it throws, the message is shown and cancel refuses the edit.
            text = composer.SetValue(sgBarCode.ColData(col), text);
            LoadData();
            UpdateToolbar();
        } else if (col > inputCount) {
            composer.MarkSegmentEdited();
            // The segment typed is part of the barcode shown under the grid.
            const auto& parts = composer.parts;
            // Only the edited segment is written, without reloading the others. With two input
            // columns, column 4 is part 4 - 2 - 1 = 1.
            if (parts && col - inputCount - 1 < int(parts->Items.size())) {
                parts->Items[col - inputCount - 1].value = text.trimmed();
                ShowWholeBarCode();
            }
            UpdateToolbar();
        }
    } catch (const std::exception& e) {
        ShowWindowError(e);
        cancel = 1;
    }
}

void frmInventoryBarCode::OnCellButtonClick(QString& text, int row, int col) {
    if (col < 1 || col > inputCount || !login) return;
    try {
        const int t = sgBarCode.ColData(col);
        // Positions are narrowed to the barcode's warehouse only if the rule has a warehouse
        // column. Without one the user could neither see nor change that warehouse here, so it
        // isn't passed on.
        const QString warehouse = composer.data ? composer.data->cWhCode.trimmed() : QString();
        std::optional<QString> picked;
        if (t == code::Vendor)
            picked = lookups::PickVendor(TheUi(), *login, text);
        else if (t == code::Warehouse)
            picked = lookups::PickWarehouse(TheUi(), *login, text);
        else if (t == code::Position)
            picked = lookups::PickPosition(TheUi(), *login, text,
                                           hasWarehouseInput ? warehouse : QString());
        else if (t == code::Unit)
            picked = lookups::PickUnit(TheUi(), *login, text,
                                       composer.item ? composer.item->unitGroupCode : QString());
        else if (code::IsFree(t)) {
            const auto source = serviceRoot->GetDataSourceTypes()->Item(t)->UserDefineSource();
            picked = lookups::PickUserDefine(TheUi(), *login, source.listId, source.caption, text);
        }
        // A cancelled dialog leaves the text in the cell as it was.
        if (picked) text = *picked;
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

void frmInventoryBarCode::OnGridKeyDown(int& keyCode, int shift) {
    if (keyCode != keys::Enter || shift != 0) return;
    // Enter goes on to the next cell, as the Right arrow does.
    keyCode = 0;
    sgBarCode.SendKey(keys::Right);
}

// ---- The toolbar and the actions -----------------------------------------------------------

void frmInventoryBarCode::UpdateToolbar() {
    const bool hasRule = composer.rule != nullptr;
    const bool printable = sgBarCode.Rows() >= 2 && hasRule;
    EnablePrintButtons(printable);
    // New is off while there are unsaved changes, so they must first be saved or dropped. Batch
    // generation needs a rule, data and New mode, and a stored barcode opened for changes keeps
    // its stock code locked.
    EnableButton(Button::Add, !composer.changed);
    EnableButton(Button::Save, hasRule && composer.changed);
    EnableButton(Button::Cancel, hasRule && composer.changed);
    EnableButton(Button::Batch, hasRule && composer.data && composer.mode == EditMode::New);
    headItems.Item(kStockCode).Enabled = composer.mode == EditMode::New;
    FinishUpdateToolbar();
}

void frmInventoryBarCode::NewBarCode() {
    if (composer.item && composer.rule) {
        composer.NewBarCodeData();
        LoadData();
    }
    UpdateToolbar();
}

void frmInventoryBarCode::SaveBarCode() {
    // An open cell edit is taken first, and if its check refuses the value nothing is saved.
    // UpdateData then brings the grid's text into the composer before Save. If Save throws,
    // LoadData isn't reached and the typed cells stay.
    if (sgBarCode.CommitEdit() != 0) return;
    if (!composer.data) return;
    UpdateData();
    composer.Save();
    LoadData();
    // LoadData ends by writing the whole barcode into the status line, so the saved message has to
    // be set after it or it would be overwritten at once.
    if (composer.barCodeSet)
        lblStatus.Caption = QStringLiteral("已保存条形码'%1'").arg(composer.barCodeSet->barCode);
    UpdateToolbar();
}

void frmInventoryBarCode::CancelEdit() {
    composer.CancelEdit();
    LoadData();
    UpdateToolbar();
}

void frmInventoryBarCode::PreparePrint() {
    FillPrintGrid();
    // The printed barcode is one of the window's rule: its symbol in the rule's symbology.
    if (prt && composer.rule)
        prt->SetBarcodeTypeOf([rule = composer.rule](const QString& text) {
            return ormalind::PrintedTypeOf(*rule, text);
        });
}

void frmInventoryBarCode::FillPrintGrid() {
    if (!composer.parts || !composer.rule) return;
    Text1[0].Text = headItems.ItemText(kStockCode);
    Text1[1].Text = headItems.ItemText(kStockName);
    const auto& rule = *composer.rule;
    const auto& g = sgBarCode;
    auto& p = sgPrint;
    const int n = inputCount;
    p.SetRows(2);
    p.SetCols(2);
    p.SetCols(n + 2);
    p.SetFixedRows(1);
    p.SetFixedCols(1);
    // The print grid has one header row where the entry grid has two, and one column for the
    // joined barcode in place of the segments. With two inputs and three segments, 6 columns
    // become 4: number, two inputs and the barcode in column 3. The 3 - 2 = 1 data row moves from
    // row 2 to row 1.
    const int dataRows = g.Rows() - g.FixedRows();
    p.SetRows(1 + std::max(0, dataRows));
    for (int col = 0; col <= n; ++col) {
        p.SetColWidth(col, g.ColWidth(col));
        p.SetColAlignment(col, g.ColAlignment(col));
        p.SetTextMatrix(0, col, g.TextMatrix(0, col));
        for (int h = 1; h <= dataRows; ++h)
            p.SetTextMatrix(h, col, g.TextMatrix(g.FixedRows() + h - 1, col));
    }
    const int full = n + 1;
    p.SetColWidth(full, kPrintBarCodeWidth);
    p.SetColAlignment(full, controls::kAlignLeft);
    p.SetTextMatrix(0, full, kBarCodeCaption);
    for (int h = 1; h <= dataRows; ++h) {
        // The barcode is joined from the segment texts in the grid, not from the composer's parts,
        // so the printed text matches the cells on screen.
        ormalind::BarCodeParts shown;
        for (int j = 0; j < int(rule.Items.size()) && n + 1 + j < g.Cols(); ++j)
            shown.Items.push_back({g.TextMatrix(g.FixedRows() + h - 1, n + 1 + j)});
        p.SetTextMatrix(h, full, barcodes::BarCodeComposer::FullBarCodeText(shown, rule));
    }
}

}  // namespace tessarin
