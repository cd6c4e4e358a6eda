/*
 * Runs a text search from a small dialog. The choices in the combo boxes become a clsLocateOption,
 * which goes with the column set to the opener's locator; each further click then asks that
 * locator for one more hit. InitForm has to come before the dialog loads, since Form_Load fills
 * the column list from the set it stores. searchActive ties the steps together: StartClick raises
 * it, a failed LocateNext or a new InitForm clears it, and UpdateButtons shows it in cmdOK.
 */
#include "locate/frmLocator.h"

#include "common/Ui.h"
#include "locate/clsLocateOption.h"

namespace tessarin {

namespace {

constexpr int kAllColumnsItem = 0;  // the item datum of "所有栏目"

}  // namespace

frmLocator::frmLocator(ComponentContext& context)
    : Form(context, QStringLiteral("frmLocator")),
      Label1(QStringLiteral("Label1")),
      cmbOrient(QStringLiteral("cmbOrient")),
      Label2(QStringLiteral("Label2")),
      cmbField(QStringLiteral("cmbField")),
      Label3(QStringLiteral("Label3")),
      cmbValue(QStringLiteral("cmbValue")),
      btnStart(QStringLiteral("btnStart")),
      cmdOK(QStringLiteral("cmdOK")),
      cmdCancel(QStringLiteral("cmdCancel")) {
    Caption = QStringLiteral("定位");
    // An inner area of 4680 by 2460 twips.
    Width = 4680 + (Width - ScaleWidth());
    // Height minus ScaleHeight is what the frame takes up, so adding it back gives the wanted
    // inner size whatever the title bar and borders measure.
    Height = 2460 + (Height - ScaleHeight());

    Label1.Caption = QStringLiteral("搜索方向");
    Place(Label1, 255, 390, 720, 180);
    Label2.Caption = QStringLiteral("查找范围");
    Place(Label2, 255, 952, 720, 180);
    Label3.Caption = QStringLiteral("查找内容");
    Place(Label3, 255, 1515, 720, 180);

    cmbOrient.Style = 2;
    Place(cmbOrient, 1095, 330, 2025, 300);
    cmbField.Style = 2;
    Place(cmbField, 1095, 877, 2025, 300);
    cmbValue.Style = 0;
    cmbValue.ScanField = true;  // a barcode is often scanned to find it
    Place(cmbValue, 1095, 1425, 2025, 300);

    btnStart.Caption = QStringLiteral("开始");
    btnStart.Default = true;
    Place(btnStart, 3360, 450, 1110, 330);
    cmdOK.Caption = QStringLiteral("下一个");
    Place(cmdOK, 3345, 960, 1110, 330);
    cmdCancel.Caption = QStringLiteral("取消");
    cmdCancel.Cancel = true;
    Place(cmdCancel, 3345, 1440, 1110, 330);

    int tab = 1;
    for (controls::Control* c :
         {static_cast<controls::Control*>(&cmbOrient), static_cast<controls::Control*>(&cmbField),
          static_cast<controls::Control*>(&cmbValue), static_cast<controls::Control*>(&btnStart),
          static_cast<controls::Control*>(&cmdOK), static_cast<controls::Control*>(&cmdCancel)})
        c->TabIndex = tab++;
    Register(Label1, cmbOrient, Label2, cmbField, Label3, cmbValue, btnStart, cmdOK, cmdCancel);

    cmbOrient.Click = [this] { UpdateButtons(); };
    cmbField.Click = [this] { UpdateButtons(); };
    cmbValue.Click = [this] { UpdateButtons(); };
    cmbValue.Change = [this] { UpdateButtons(); };
    btnStart.Click = [this] { StartClick(); };
    cmdOK.Click = [this] { NextClick(); };
    cmdCancel.Click = [this] { Hide(); };
}

void frmLocator::InitForm(Form* parent, std::shared_ptr<clsLocator> locator,
                          std::shared_ptr<clsColumnSet> columns) {
    parentForm = parent;
    locator_ = std::move(locator);
    columnSet = std::move(columns);
    searchActive = false;
    // Every opening starts in 查找内容, its text ready to be typed over.
    SetFocus(cmbValue);
    // A dialog kept from an earlier opening must not offer "下一个" for the ended search.
    if (IsLoaded()) UpdateButtons();
}

void frmLocator::Form_Load() {
    cmbOrient.Clear();
    cmbOrient.AddItem(QStringLiteral("全部"), static_cast<int>(LocateOrientation::All));
    cmbOrient.AddItem(QStringLiteral("向下"), static_cast<int>(LocateOrientation::Down));
    cmbOrient.AddItem(QStringLiteral("向上"), static_cast<int>(LocateOrientation::Up));
    cmbOrient.SetListIndex(0);

    cmbField.Clear();
    cmbField.AddItem(QStringLiteral("所有栏目"), kAllColumnsItem);
    // The item datum is the column's Index, not its place in the set: hidden and non-data columns
    // are left out, so list positions and set positions differ. Without a set only the all-columns
    // item is offered.
    if (columnSet) {
        for (const auto& column : columnSet->Columns())
            if (column->colType == ColumnType::Data && column->visible)
                cmbField.AddItem(column->caption, column->Index);
    }
    cmbField.SetListIndex(0);
    UpdateButtons();
}

void frmLocator::StartClick() {
    const QString value = TrimmedValue();
    if (value.isEmpty()) {
        TheUi().MsgBox(QStringLiteral("请输入查找内容!"), MsgButtons::Ok, kBoxTitle);
        return;
    }
    auto option = std::make_shared<clsLocateOption>();
    option->locValue = value;
    option->oriention = static_cast<LocateOrientation>(cmbOrient.ItemData(cmbOrient.ListIndex()));
    // Position 0 is the all-columns item; it and anything below give a null locColumn, which
    // searches every searchable column. The test is on the position, not the datum, so a column
    // whose Index is 0 can still be chosen.
    const int field = cmbField.ListIndex();
    option->locColumn =
        field <= 0 || !columnSet ? nullptr : columnSet->ColumnByIndex(cmbField.ItemData(field));
    // Has to be set before NextClick, which otherwise returns at once. If there is no hit at all,
    // NextClick clears it again and the last UpdateButtons leaves cmdOK disabled.
    searchActive = true;
    if (locator_) locator_->InitLocator(columnSet, option);
    NextClick();
    UpdateButtons();
}

void frmLocator::NextClick() {
    if (!searchActive) return;
    // A missing locator counts as a search at its end: the notice appears and cmdOK is disabled
    // until a new start.
    if (locator_ && locator_->LocateNext()) return;
    TheUi().Notify(QStringLiteral("已到达搜索的终点"), Caption);
    searchActive = false;
    UpdateButtons();
}

void frmLocator::UpdateButtons() {
    btnStart.Enabled = !TrimmedValue().isEmpty();
    cmdOK.Enabled = searchActive;
    NotifyChanged();
}

}  // namespace tessarin
