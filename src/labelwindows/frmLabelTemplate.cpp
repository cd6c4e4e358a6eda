/*
 * Shows the stored label templates in a list and lets one at a time be edited, previewed, copied,
 * saved or deleted. InitForm must run first, because it opens the store that LoadWindow then reads
 * through FillTemplates. FillTemplates puts a copy of the chosen template in edited_, and page
 * boxes and field cells change that copy, never the list or the store. Each accepted change passes
 * through MarkChanged, which refreshes toolbar and preview. Copy, save and delete write to the
 * store and then call FillTemplates again, so the list and the editor restart from what is stored.
 * While showing_ is set, the change handlers ignore what the window itself writes.
 */
#include "labelwindows/frmLabelTemplate.h"

#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Assert.h"
#include "core/Keys.h"
#include "frame/ColumnSpec.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

using labels::LabelField;
using labels::LabelTemplate;
using labels::PageKind;
using labelwindows::FieldCell;

namespace {

// The order is shared with PageBox and PageBoxes(): one index picks the caption, the label and the
// box, and TakePage names a refused box by the caption at that index.
constexpr const char16_t* kPageCaptions[] = {u"名称",   u"纸张",  u"宽（毫米）", u"高（毫米）",
                                             u"行数",   u"列数",  u"左边距",     u"上边距",
                                             u"列间距", u"行间距"};
constexpr int kRowHeight = 300;
constexpr int kRowStep = 380;
constexpr int kCaptionWidth = 1000;
constexpr int kBoxWidth = 1000;
// The template list ends at 60 + 4560 = 4620, so the boxes start 140 twips to its right. Their
// second column ends at 8880, which leaves room before the preview at 9100.
constexpr int kBoxesLeft = 4760;
constexpr int kPreviewLeft = 9100;
constexpr std::uint32_t kProblemColour = 0x0000C0;  // dark red (0x00BBGGRR)

// Column 0 of the field grid holds the row number, so each cell kind sits one column further
// right. The grid's handlers undo this with FieldCell(col - 1); the two must change together.
constexpr int FieldCol(FieldCell cell) {
    return int(cell) + 1;
}

// Six significant digits without trailing zeros: 50 gives "50", 12.5 gives "12.5". TakePage reads
// every box again after any page edit, so a stored 33.33333 shown as "33.3333" is then taken over
// rounded.
QString Number(double value) {
    return QString::number(value, 'g', 6);
}

// A roll label of 50 by 30 reads "50×30"; a sheet with 3 columns and 8 rows of 70 by 37 labels
// reads "70×37 A4 3×8", columns before rows.
QString SizeText(const LabelTemplate& t) {
    const QString size =
        QStringLiteral("%1×%2").arg(Number(t.page.labelWidth), Number(t.page.labelHeight));
    return t.page.kind == PageKind::Sheet
               ? QStringLiteral("%1 A4 %2×%3").arg(size).arg(t.page.columns).arg(t.page.rows)
               : size;
}

}  // namespace

frmLabelTemplate::frmLabelTemplate(ComponentContext& context)
    : FramedWindow(context, QStringLiteral("frmLabelTemplate"), true, false) {
    Caption = QStringLiteral("标签模板");
    SetToolbar({
        {Button::Copy, "tlbCopy", u"复制", 323, {keys::F5}, [this] { CopyTemplate(); }},
        {Button::Save,
         "tlbSave",
         u"保存",
         1145,
         {keys::F6, 0, KeyGate::WhenEnabled},
         [this] { SaveTemplate(); }},
        {Button::Delete, "tlbDelete", u"删除", 326, {}, [this] { DeleteTemplate(); }},
        Separator("tlb1"),
        {Button::AddField, "tlbAddItem", u"增行", 343, {}, [this] { AddField(); }},
        {Button::DeleteField, "tlbDeleteItem", u"删行", 347, {}, [this] { DeleteField(); }},
        Separator("tlb2"),
        HelpButton(),
        ExitButton(),
    });
    LayoutDesign();
    SetGrid(sgFields);
    Register(sgTemplates, sgFields, txtName, cmbPage, txtWidth, txtHeight, txtRows, txtColumns,
             txtLeftMargin, txtTopMargin, txtColumnGap, txtRowGap, lblState, picPreview,
             lblPreview);
    for (auto& label : lblPage) Register(label);

    // All boxes share one handler, since a change in any of them makes TakePage read the whole
    // page again.
    for (controls::TextBox* box : {&txtName, &txtWidth, &txtHeight, &txtRows, &txtColumns,
                                   &txtLeftMargin, &txtTopMargin, &txtColumnGap, &txtRowGap})
        box->Change = [this] { OnPageEdited(); };
    cmbPage.Click = [this] { OnPageEdited(); };
    // The list only selects a template; setting ReadOnly at every cell entry keeps its texts from
    // being typed over.
    sgTemplates.EnterCell = [this] {
        sgTemplates.ReadOnly = true;
        OnTemplateEntered();
    };
    sgFields.EnterCell = [this] { OnFieldEntered(); };
    sgFields.ValidateEdit = [this](QString& text, int& cancel, int row, int col) {
        OnFieldEdited(text, cancel, row, col);
    };
    sgFields.BeforeDropDown = [](int, int col, QStringList& list) {
        list = labelwindows::CellChoices(FieldCell(col - 1));
    };
}

frmLabelTemplate::~frmLabelTemplate() = default;

// Design geometry in twips: the toolbar; in Picture1 the template list on the left, the page's
// boxes in two columns beside it and the preview on the right; the field grid in Picture2.
void frmLabelTemplate::LayoutDesign() {
    SetDesign({.width = 14600, .height = 9200, .picture1Height = 4200});
    Label1.Visible = false;
    controls::Place(sgTemplates, 60, 60, 4560, 4060);
    sgTemplates.Container = &Picture1;
    const auto boxes = PageBoxes();
    for (int i = 0; i < kPageBoxes; ++i) {
        // The name and the page kind take a line each, the numbers two to a line.
        const int line = i < 2 ? i : 2 + (i - 2) / 2;
        const int column = i < 2 ? 0 : (i - 2) % 2;
        const int left = kBoxesLeft + column * (kCaptionWidth + kBoxWidth + 120);
        const int top = 120 + line * kRowStep;
        controls::Label& label = lblPage[size_t(i)];
        label.Name = QStringLiteral("lblPage%1").arg(i);
        label.Caption = QString::fromUtf16(kPageCaptions[i]);
        label.Container = &Picture1;
        label.Alignment = 1;
        label.BackStyle = 0;
        controls::Place(label, left, top + 40, kCaptionWidth - 60, kRowHeight);
        controls::Control& box = *boxes[size_t(i)];
        box.Container = &Picture1;
        // The name box spans both columns: 2 × 1000 + 1000 + 120 = 3120 twips, so its right edge
        // meets that of the second column at 8880.
        const int width = i == int(PageBox::Name) ? kBoxWidth * 2 + kCaptionWidth + 120 : kBoxWidth;
        controls::Place(box, left + kCaptionWidth, top, width, kRowHeight);
    }
    cmbPage.Style = 2;
    lblState.Container = &Picture1;
    lblState.BackStyle = 0;
    controls::Place(lblState, kBoxesLeft, 120 + 6 * kRowStep + 60, 4300, 600);
    picPreview.Container = &Picture1;
    controls::Place(picPreview, kPreviewLeft, 60, 5300, 3400);
    picPreview.BackColor = 0x00C0C0C0;
    lblPreview.Container = &Picture1;
    lblPreview.BackStyle = 0;
    controls::Place(lblPreview, kPreviewLeft, 3520, 5300, 600);
    // The field grid's panel takes whatever height Picture1 leaves, so it has to be sized after
    // SetDesign has set the window and Picture1.
    Picture2.Top = Picture1.Top + Picture1.Height;
    Picture2.Width = Width;
    Picture2.Height = Height - Picture2.Top;
}

std::array<controls::Control*, frmLabelTemplate::kPageBoxes> frmLabelTemplate::PageBoxes() {
    return {&txtName,    &cmbPage,       &txtWidth,     &txtHeight,    &txtRows,
            &txtColumns, &txtLeftMargin, &txtTopMargin, &txtColumnGap, &txtRowGap};
}

// A sample left out here is supplied by LoadWindow, which also needs the store made on the last
// line.
void frmLabelTemplate::InitForm(LoginSession& login, std::optional<labels::LabelValues> sample) {
    sample_ = std::move(sample);
    InitFormCommon(login);
    store_ = std::make_unique<labels::LabelTemplateStore>(login.Connection());
}

// Stops any use of the store before InitForm or after ReleaseCollections, when store_ is null.
labels::LabelTemplateStore& frmLabelTemplate::Store() {
    Assert(store_ != nullptr, QStringLiteral("窗口尚未初始化"));
    return *store_;
}

void frmLabelTemplate::LoadWindow() {
    // UpdatePreview reads through sample_, so it is filled before FillTemplates draws the first
    // preview.
    if (!sample_) sample_ = labels::LabelRows::Sample(*serviceRoot, CompanyName(*login));
    cmbPage.Clear();
    // ShowTemplate and TakePage go by list position, 0 for the roll and 1 for the sheet, not by
    // the item's number. Changing this order means changing both.
    cmbPage.AddItem(QStringLiteral("卷标"), int(PageKind::Roll));
    cmbPage.AddItem(QStringLiteral("A4标签纸"), int(PageKind::Sheet));
    using controls::kAlignCentre;
    using controls::kAlignLeft;
    using controls::kAlignRight;
    using controls::kInputNumber;
    using controls::kReferenceDropDown;
    // The positions must agree with kColName, kColSize and kColSource, by which FillTemplates
    // writes the cells.
    static const ColumnSpec kTemplateColumns[] = {
        {.caption = u"", .width = 250},
        {.caption = u"名称", .width = 1850, .alignment = kAlignLeft},
        {.caption = u"尺寸（毫米）", .width = 1550, .alignment = kAlignLeft},
        {.caption = u"来源", .width = 650, .alignment = kAlignCentre},
    };
    ApplyColumns(sgTemplates, kTemplateColumns);
    // After the row number the columns follow the order of FieldCell, because cells are found by
    // FieldCol and not by caption.
    static const ColumnSpec kFieldColumns[] = {
        {.caption = u"", .width = 400, .alignment = kAlignCentre},
        {.caption = u"内容", .width = 1500, .referenceKind = kReferenceDropDown},
        {.caption = u"符号", .width = 1200, .referenceKind = kReferenceDropDown},
        {.caption = u"左", .width = 800, .alignment = kAlignRight, .inputKind = kInputNumber},
        {.caption = u"上", .width = 800, .alignment = kAlignRight, .inputKind = kInputNumber},
        {.caption = u"宽", .width = 800, .alignment = kAlignRight, .inputKind = kInputNumber},
        {.caption = u"高", .width = 800, .alignment = kAlignRight, .inputKind = kInputNumber},
        {.caption = u"字号", .width = 800, .alignment = kAlignRight, .inputKind = kInputNumber},
        {.caption = u"对齐",
         .width = 700,
         .alignment = kAlignCentre,
         .referenceKind = kReferenceDropDown},
        {.caption = u"标题",
         .width = 700,
         .alignment = kAlignCentre,
         .referenceKind = kReferenceDropDown},
    };
    ApplyColumns(sgFields, kFieldColumns);
    FillTemplates(QString());
}

void frmLabelTemplate::ReleaseCollections() {
    templates_.clear();
    store_.reset();
}

void frmLabelTemplate::Form_QueryUnload(int& cancel, int) {
    // The question names the template by its stored name, so a name typed but not yet saved does
    // not appear in it.
    QueryUnloadWithSave(cancel, !dirty_,
                        QStringLiteral("标签模板“%1”已修改，是否保存？").arg(shownName_),
                        [this] { SaveTemplate(); });
}

void frmLabelTemplate::Form_Unload(int&) {
    ExitForm();
}

// ---- the template list ----

void frmLabelTemplate::FillTemplates(const QString& select) {
    templates_.clear();
    // A name for which Find returns nothing is left out, so list row r always stands for
    // templates_[r - 1].
    for (const QString& name : Store().Names())
        if (auto found = Store().Find(name)) templates_.push_back(std::move(*found));
    int row = 1;
    // Selecting the row below could otherwise reach OnTemplateEntered and be taken for the user's
    // choice while the list is half filled.
    showing_ = true;
    sgTemplates.SetRows(int(templates_.size()) + 1);
    for (size_t i = 0; i < templates_.size(); ++i) {
        const LabelTemplate& t = templates_[i];
        const int r = int(i) + 1;
        sgTemplates.SetTextMatrix(r, kColName, t.name);
        sgTemplates.SetTextMatrix(r, kColSize, SizeText(t));
        sgTemplates.SetTextMatrix(r, kColSource,
                                  t.builtIn ? QStringLiteral("内置") : QStringLiteral("自定义"));
        if (t.name == select) row = r;
    }
    sgTemplates.SetCol(kColName);
    sgTemplates.SetRow(row);
    showing_ = false;
    // Remembered so that moving between columns of the same row reloads nothing, and so that a
    // refused move can go back to it.
    shownRow_ = row;
    ShowTemplate(templates_[size_t(row) - 1]);
}

void frmLabelTemplate::OnTemplateEntered() {
    const int row = sgTemplates.Row();
    if (showing_ || row < 1 || row == shownRow_) return;
    // The name is copied before LeaveChanges, because saving there refills templates_ and a rename
    // can shift the rows. The row number might then point to another template; the name still
    // finds the right one.
    const QString target = templates_[size_t(row) - 1].name;
    if (!LeaveChanges()) {
        // The user stays with the edited template, so the selection returns to its row, with
        // showing_ set to keep that move from counting as a new choice.
        showing_ = true;
        sgTemplates.SetRow(shownRow_);
        showing_ = false;
        return;
    }
    FillTemplates(target);
}

bool frmLabelTemplate::LeaveChanges() {
    if (!dirty_) return true;
    const MsgAnswer answer =
        TheUi().MsgBox(QStringLiteral("标签模板“%1”已修改，是否保存？").arg(shownName_),
                       MsgButtons::YesNoCancel, kBoxTitle);
    if (answer == MsgAnswer::No) {
        // Only the flag is cleared here; the edits themselves vanish when the caller's
        // FillTemplates overwrites edited_.
        dirty_ = false;
        return true;
    }
    if (answer != MsgAnswer::Yes) return false;
    // A failed save, such as a page box without a number or a name already taken, is reported here
    // and answered with false, so the edits stay on screen to be corrected.
    try {
        SaveTemplate();
    } catch (const std::exception& e) {
        ShowActionError(e);
        return false;
    }
    return true;
}

// ---- showing and taking the template ----

void frmLabelTemplate::ShowTemplate(const LabelTemplate& label) {
    // Must be set before the first box is written: a Change handled midway would make TakePage mix
    // new boxes with those of the previous template and mark the result as modified.
    showing_ = true;
    edited_ = label;
    shownName_ = label.name;
    dirty_ = false;
    const labels::LabelPage& page = label.page;
    txtName.SetText(label.name);
    cmbPage.SetListIndex(page.kind == PageKind::Sheet ? 1 : 0);
    txtWidth.SetText(Number(page.labelWidth));
    txtHeight.SetText(Number(page.labelHeight));
    txtRows.SetText(QString::number(page.rows));
    txtColumns.SetText(QString::number(page.columns));
    txtLeftMargin.SetText(Number(page.leftMargin));
    txtTopMargin.SetText(Number(page.topMargin));
    txtColumnGap.SetText(Number(page.columnGap));
    txtRowGap.SetText(Number(page.rowGap));
    FillFields();
    showing_ = false;
    UpdateToolbar();
    UpdatePreview();
}

void frmLabelTemplate::FillFields() {
    // The earlier value is restored rather than cleared, because ShowTemplate calls this with
    // showing_ already set and still relies on it, while AddField and DeleteField call it with the
    // flag off.
    const bool wasShowing = std::exchange(showing_, true);
    sgFields.SetRows(int(edited_.fields.size()) + 1);
    for (int row = 1; row < sgFields.Rows(); ++row) FillFieldRow(row);
    // Row 0 is the header and column 0 the row number; moving off them puts the current cell on an
    // actual field, which DeleteField and OnFieldEntered need.
    if (sgFields.Rows() > 1 && sgFields.Row() == 0) sgFields.SetRow(1);
    if (sgFields.Col() == 0) sgFields.SetCol(FieldCol(FieldCell::Content));
    showing_ = wasShowing;
}

void frmLabelTemplate::FillFieldRow(int row) {
    // Row 1 shows fields[0]; the caller must pass a row from 1 to the number of fields.
    const LabelField& field = edited_.fields[size_t(row) - 1];
    sgFields.SetTextMatrix(row, 0, QString::number(row));
    for (int c = int(FieldCell::Content); c <= int(FieldCell::Caption); ++c)
        sgFields.SetTextMatrix(row, FieldCol(FieldCell(c)),
                               labelwindows::CellText(field, FieldCell(c)));
}

// Everything is read into a local page and assigned at the end, so a refused box throws with
// edited_ untouched: with "abc" as the width, the previous page and name both remain.
void frmLabelTemplate::TakePage() {
    auto number = [this](const controls::TextBox& box, PageBox caption) {
        bool ok = false;
        const double value = box.Text.trimmed().toDouble(&ok);
        // An empty box fails the conversion and is refused like text. The range is wider than what
        // UpdatePreview draws: a width of 500 is accepted here but gives no picture.
        Assert(ok && value >= 0 && value <= 1000,
               QStringLiteral("“%1”应为0到1000之间的数，不是'%2'")
                   .arg(lblPage[size_t(caption)].Caption, box.Text));
        return value;
    };
    auto count = [this](const controls::TextBox& box, PageBox caption) {
        bool ok = false;
        const int value = box.Text.trimmed().toInt(&ok);
        // "2.5" and "0" are both refused. Rows and columns are read for rolls too, although their
        // boxes are disabled then, so they must hold valid counts for either kind.
        Assert(ok && value >= 1 && value <= 100,
               QStringLiteral("“%1”应为1到100之间的整数，不是'%2'")
                   .arg(lblPage[size_t(caption)].Caption, box.Text));
        return value;
    };
    labels::LabelPage page;
    page.kind = cmbPage.ListIndex() == 1 ? PageKind::Sheet : PageKind::Roll;
    page.labelWidth = number(txtWidth, PageBox::Width);
    page.labelHeight = number(txtHeight, PageBox::Height);
    page.rows = count(txtRows, PageBox::Rows);
    page.columns = count(txtColumns, PageBox::Columns);
    page.leftMargin = number(txtLeftMargin, PageBox::LeftMargin);
    page.topMargin = number(txtTopMargin, PageBox::TopMargin);
    page.columnGap = number(txtColumnGap, PageBox::ColumnGap);
    page.rowGap = number(txtRowGap, PageBox::RowGap);
    edited_.name = txtName.Text;
    edited_.page = page;
}

void frmLabelTemplate::OnPageEdited() {
    if (showing_) return;
    // Set before the boxes are read, so that even an entry TakePage refuses counts as a change and
    // leaving the template asks about it.
    dirty_ = true;
    try {
        TakePage();
    } catch (const std::exception& e) {
        UpdateToolbar();
        // edited_ still holds the last valid page, so its picture would not match the boxes; the
        // reason for the refusal is shown instead.
        picPreview.Picture.clear();
        lblPreview.Caption = DescriptionOf(e);
        lblPreview.ForeColor = kProblemColour;
        return;
    }
    MarkChanged();
}

void frmLabelTemplate::OnFieldEntered() {
    const int row = sgFields.Row();
    const int col = sgFields.Col();
    // The range tests come first so that the field is looked up only for an existing row.
    // UpdateToolbar calls this as well, since showing another template changes the answer without
    // a cell being entered.
    sgFields.ReadOnly =
        edited_.builtIn || row < 1 || row > int(edited_.fields.size()) || col < 1 ||
        !labelwindows::CellEditable(edited_.fields[size_t(row) - 1], FieldCell(col - 1));
}

void frmLabelTemplate::OnFieldEdited(QString& text, int& cancel, int row, int col) {
    if (showing_ || row < 1 || row > int(edited_.fields.size()) || col < 1) return;
    LabelField& field = edited_.fields[size_t(row) - 1];
    const FieldCell cell = FieldCell(col - 1);
    // The new text is tried on a copy, so a value SetCell refuses leaves the field as it was;
    // cancel then tells the grid to reject the edit.
    LabelField changed = field;
    try {
        labelwindows::SetCell(changed, cell, text);
    } catch (const std::exception& e) {
        ShowActionError(e);
        cancel = 1;
        return;
    }
    // Leaving a cell with an equal value does not mark the template as modified.
    if (changed == field) return;
    field = changed;
    // Hands the grid the value as CellText writes it, so the cell shows what was stored and not
    // what was typed.
    text = labelwindows::CellText(field, cell);
    FillFieldRow(row);
    MarkChanged();
}

void frmLabelTemplate::MarkChanged() {
    dirty_ = true;
    UpdateToolbar();
    UpdatePreview();
}

// A template that fails Check is still drawn if its size allows, so the user sees the label along
// with the complaint. Check's message takes precedence over a drawing error.
void frmLabelTemplate::UpdatePreview() {
    QString problem;
    try {
        edited_.Check();
    } catch (const std::exception& e) {
        problem = DescriptionOf(e);
    }
    // A label of a size the check refuses is not drawn.
    const bool drawable = edited_.page.labelWidth >= 1 && edited_.page.labelHeight >= 1 &&
                          edited_.page.labelWidth <= 300 && edited_.page.labelHeight <= 300;
    // Cleared first, so that a size out of range or a failed drawing never leaves the previous
    // label's picture standing.
    picPreview.Picture.clear();
    if (prt && drawable) {
        try {
            picPreview.Picture = prt->LabelPicture(edited_, *sample_, kPreviewDpi);
        } catch (const std::exception& e) {
            if (problem.isEmpty()) problem = DescriptionOf(e);
        }
    }
    lblPreview.Caption = problem.isEmpty()
                             ? QStringLiteral("预览：条形码 %1").arg(sample_->barCode.trimmed())
                             : problem;
    lblPreview.ForeColor = problem.isEmpty() ? controls::kWindowTextColour : kProblemColour;
    NotifyChanged();
}

// Everything here is derived from edited_ and dirty_, so it has to run after either changes. A
// built-in template leaves only copying open among the window's own actions.
void frmLabelTemplate::UpdateToolbar() {
    const bool builtIn = edited_.builtIn;
    EnableButton(Button::Save, !builtIn && dirty_);
    EnableButton(Button::Delete, !builtIn);
    EnableButton(Button::AddField, !builtIn);
    EnableButton(Button::DeleteField, !builtIn && !edited_.fields.empty());
    for (controls::TextBox* box : {&txtName, &txtWidth, &txtHeight, &txtRows, &txtColumns,
                                   &txtLeftMargin, &txtTopMargin, &txtColumnGap, &txtRowGap})
        box->Locked = builtIn;
    cmbPage.Enabled = !builtIn;
    // Rows, columns, margins and gaps can be edited only for sheets. The kind comes from edited_
    // and not from the combo box, so a new kind takes effect once TakePage has accepted the page.
    const bool sheet = edited_.page.kind == PageKind::Sheet;
    for (controls::TextBox* box :
         {&txtRows, &txtColumns, &txtLeftMargin, &txtTopMargin, &txtColumnGap, &txtRowGap})
        box->Enabled = sheet;
    lblState.Caption = builtIn ? QStringLiteral("内置模板不能修改：请“复制”后修改副本")
                       : dirty_ ? QStringLiteral("已修改，尚未保存")
                                : QString();
    OnFieldEntered();
    FinishUpdateToolbar();
    NotifyChanged();
}

// ---- actions ----

void frmLabelTemplate::RefuseTakenName(const QString& name) const {
    // Find returns built-in templates as well, so their names count as taken too.
    Assert(!store_->Find(name).has_value(), QStringLiteral("已有名为“%1”的标签模板").arg(name));
}

void frmLabelTemplate::CopyTemplate() {
    // Ends an open cell edit first, so that its value reaches edited_ through OnFieldEdited before
    // the copy is made; a refused edit stops the action.
    if (sgFields.CommitEdit() != 0) return;
    const auto name =
        TheUi().AskText(QStringLiteral("新模板的名称："), QStringLiteral("复制标签模板"),
                        edited_.name.trimmed() + QStringLiteral(" 副本"));
    if (!name) return;
    // The copy carries unsaved changes along, while the original stays in the store as last saved.
    // That is why dirty_ can be cleared once the copy is stored.
    LabelTemplate copy = edited_;
    copy.name = name->trimmed();
    copy.builtIn = false;
    Assert(!copy.name.isEmpty(), QStringLiteral("标签模板的名称不能为空"));
    RefuseTakenName(copy.name);
    Store().Save(copy);
    dirty_ = false;
    FillTemplates(copy.name);
}

void frmLabelTemplate::SaveTemplate() {
    if (sgFields.CommitEdit() != 0) return;
    // Throws on a bad box before anything is written to the store.
    TakePage();
    const QString name = edited_.name.trimmed();
    if (name != shownName_) RefuseTakenName(name);
    // When "A" is renamed to "B", B is stored before A is removed, so a failed save leaves A in
    // the store.
    Store().Save(edited_);
    // A new name renames the template.
    if (name != shownName_ && !shownName_.isEmpty()) Store().Remove(shownName_);
    dirty_ = false;
    FillTemplates(name);
}

void frmLabelTemplate::DeleteTemplate() {
    if (edited_.builtIn) Store().Remove(shownName_);  // refused, saying why
    if (TheUi().MsgBox(QStringLiteral("确实要删除标签模板“%1”吗？").arg(shownName_),
                       MsgButtons::YesNoDefaultNo, kBoxTitle) != MsgAnswer::Yes)
        return;
    // Goes by the stored name, so a different name typed but not saved cannot direct the deletion
    // to another template.
    Store().Remove(shownName_);
    dirty_ = false;
    FillTemplates(QString());
}

void frmLabelTemplate::AddField() {
    // The open edit is finished before the field is added, because FillFields then rewrites the
    // grid's rows.
    if (edited_.builtIn || sgFields.CommitEdit() != 0) return;
    LabelField field;
    // A new field is 20 by 4 but no larger than the label: on a label 15 wide it starts 15 wide.
    field.width = std::min(20.0, edited_.page.labelWidth);
    field.height = std::min(4.0, edited_.page.labelHeight);
    edited_.fields.push_back(field);
    FillFields();
    sgFields.SetRow(sgFields.Rows() - 1);
    MarkChanged();
}

void frmLabelTemplate::DeleteField() {
    const int row = sgFields.Row();
    if (edited_.builtIn || row < 1 || row > int(edited_.fields.size())) return;
    // The open edit is dropped before the erase; kept, it could be applied by row number to the
    // field that moves up into this row.
    sgFields.UserCancelEdit();
    edited_.fields.erase(edited_.fields.begin() + (row - 1));
    FillFields();
    MarkChanged();
}

void ShowLabelTemplates(ComponentContext& context, LoginSession& login,
                        std::optional<labels::LabelValues> sample) {
    // The window lives on the stack, which suffices because the modal show returns only once it is
    // closed.
    frmLabelTemplate window(context);
    window.InitForm(login, std::move(sample));
    window.ShowModal();
}

}  // namespace tessarin
