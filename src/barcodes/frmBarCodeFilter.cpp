/*
 * Shows the filter dialog of the barcode list and turns what was filled in into the condition text
 * Filter. The table kItems drives both the layout and the conditions, with the free items handled
 * beside it by index. InitForm has to come before the form loads or a pick button is used, and
 * ExitForm ends that session. OK builds Filter and sets bFiltered, Cancel clears bFiltered, and
 * both only hide the form, so its results can still be read afterwards.
 */
#include "barcodes/frmBarCodeFilter.h"

#include <algorithm>

#include "barcodes/BarCodeFilterSql.h"
#include "common/Conditions.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "lookups/PickLists.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

using namespace barcodes;
using namespace lookups;

namespace {
// Distances for LayOut; changing one moves everything placed after it, since the frame, the
// buttons and the form size are derived from them.
constexpr int kMargin = 240;
constexpr int kItemWidth = 3900;
constexpr int kItemHeight = 300;
constexpr int kLineHeight = 390;
constexpr int kColumnGap = 240;
constexpr int kCaptionWidth = 1000;

// How a filled item turns into its condition.
enum class Compare { Contains, InventoryCodeOrName, ClassCodeOrName, AtLeast, AtMost };
// Read only for AtLeast and AtMost, where it picks the literal function; the other comparisons
// treat the entry as text.
enum class Value { Text, Date, Decimal, WholeNumber };

// One row describes an item's control settings and its condition. The column is blank for the two
// code-or-name comparisons, which name their own columns in ConditionOf.
struct ItemSpec {
    int index;
    const char16_t* caption;
    int referbutton;
    int property;
    int maxlength;
    const char* column;
    Compare compare;
    Value value;
};

// In screen order, two to a line, and in the order OK adds their conditions; the barcode text
// box stands at the right of the rule (index -1).
const ItemSpec kItems[] = {
    {frmBarCodeFilter::kRule, u"条码规则", controls::kReferButtonPick, 0, 0,
     "InventoryBarCodeSet.cRuleId", Compare::Contains, Value::Text},
    {-1, u"条形码", 0, 0, 0, "InventoryBarCodeSet.cBarCode", Compare::Contains, Value::Text},
    {frmBarCodeFilter::kCreateDateFrom, u"生成日期", controls::kReferButtonDate, 5, 10,
     "InventoryBarCodeSet.dCreateDate", Compare::AtLeast, Value::Date},
    {frmBarCodeFilter::kCreateDateTo, u"到", controls::kReferButtonDate, 5, 10,
     "InventoryBarCodeSet.dCreateDate", Compare::AtMost, Value::Date},
    {frmBarCodeFilter::kInventory, u"存货", controls::kReferButtonPick, 0, 0, "",
     Compare::InventoryCodeOrName, Value::Text},
    {frmBarCodeFilter::kInventoryClass, u"存货分类", controls::kReferButtonPick, 0, 0, "",
     Compare::ClassCodeOrName, Value::Text},
    {frmBarCodeFilter::kVendor, u"供应商", controls::kReferButtonPick, 0, 0,
     "InventoryBarCodeSet.cVenCode", Compare::Contains, Value::Text},
    {frmBarCodeFilter::kInvStd, u"规格型号", 0, 0, 0, "InventoryBarCodeSet.cInvStd",
     Compare::Contains, Value::Text},
    {frmBarCodeFilter::kWarehouse, u"仓库", controls::kReferButtonPick, 0, 0,
     "InventoryBarCodeSet.cWhCode", Compare::Contains, Value::Text},
    {frmBarCodeFilter::kPosition, u"货位", controls::kReferButtonPick, 0, 0,
     "InventoryBarCodeSet.cPostion", Compare::Contains, Value::Text},
    {frmBarCodeFilter::kUnit, u"计量单位", controls::kReferButtonPick, 0, 0,
     "InventoryBarCodeSet.cAssUnit", Compare::Contains, Value::Text},
    {frmBarCodeFilter::kBatch, u"批号", 0, 2, 5, "InventoryBarCodeSet.cBatch", Compare::Contains,
     Value::Text},
    {frmBarCodeFilter::kUnitCostFrom, u"单价", controls::kReferButtonNumber, 4, 0,
     "InventoryBarCodeSet.fUnitCost", Compare::AtLeast, Value::Decimal},
    {frmBarCodeFilter::kUnitCostTo, u"到", controls::kReferButtonNumber, 4, 0,
     "InventoryBarCodeSet.fUnitCost", Compare::AtMost, Value::Decimal},
    {frmBarCodeFilter::kMadeDateFrom, u"生产日期", controls::kReferButtonDate, 5, 10,
     "InventoryBarCodeSet.dMDate", Compare::AtLeast, Value::Date},
    {frmBarCodeFilter::kMadeDateTo, u"到", controls::kReferButtonDate, 5, 10,
     "InventoryBarCodeSet.dMDate", Compare::AtMost, Value::Date},
    {frmBarCodeFilter::kValidDateFrom, u"失效日期", controls::kReferButtonDate, 5, 10,
     "InventoryBarCodeSet.dVDate", Compare::AtLeast, Value::Date},
    {frmBarCodeFilter::kValidDateTo, u"到", controls::kReferButtonDate, 5, 10,
     "InventoryBarCodeSet.dVDate", Compare::AtMost, Value::Date},
    {frmBarCodeFilter::kMassDaysFrom, u"保质期", 0, 3, 10, "InventoryBarCodeSet.iMassDate",
     Compare::AtLeast, Value::WholeNumber},
    {frmBarCodeFilter::kMassDaysTo, u"到", 0, 3, 10, "InventoryBarCodeSet.iMassDate",
     Compare::AtMost, Value::WholeNumber},
};

// Text comes back as it was given, without quoting. No row of kItems pairs a range comparison with
// Text, and a new range row must likewise use one of the other kinds.
QString Literal(Value kind, const QString& v) {
    switch (kind) {
        case Value::Date:
            return DateLiteral(v);
        case Value::Decimal:
            return DecimalLiteral(v);
        case Value::WholeNumber:
            return WholeNumberLiteral(v);
        case Value::Text:
            break;
    }
    return v;
}

// Expects trimmed text that is not blank. A unit price of 12.5 in the "from" item gives
// "InventoryBarCodeSet.fUnitCost >= " followed by what DecimalLiteral makes of it. The two
// code-or-name cases return an "or" without parentheses of their own.
QString ConditionOf(const ItemSpec& spec, const QString& v) {
    const QString column = QString::fromLatin1(spec.column);
    switch (spec.compare) {
        case Compare::Contains:
            return ContainsCondition(column, v);
        case Compare::InventoryCodeOrName:
            return ContainsCondition(QStringLiteral("InventoryBarCodeSet.cInvCode"), v) +
                   QStringLiteral(" or ") +
                   ContainsCondition(QStringLiteral("Inventory.cInvName"), v);
        case Compare::ClassCodeOrName:
            return ContainsCondition(QStringLiteral("InventoryBarCodeSet.cInvCCode"), v) +
                   QStringLiteral(" or ") +
                   ContainsCondition(QStringLiteral("InventoryBarCodeSet.cInvCName"), v);
        case Compare::AtLeast:
            return column + QStringLiteral(" >= ") + Literal(spec.value, v);
        case Compare::AtMost:
            return column + QStringLiteral(" <= ") + Literal(spec.value, v);
    }
    return {};
}

// k counts from 0 while the columns count from 1, so k = 0 gives cFree1.
QString FreeItemColumn(int k) {
    return QStringLiteral("InventoryBarCodeSet.cFree%1").arg(k + 1);
}
}  // namespace

frmBarCodeFilter::frmBarCodeFilter(ComponentContext& context)
    : Form(context, QStringLiteral("frmBarCodeFilter")),
      headItems(QStringLiteral("headItems")),
      lblBarCode(QStringLiteral("lblBarCode")),
      txtBarCode(QStringLiteral("txtBarCode")),
      fraAbandon(QStringLiteral("fraAbandon")),
      Option1(QStringLiteral("Option1")),
      Option2(QStringLiteral("Option2")),
      Option3(QStringLiteral("Option3")),
      btnClear(QStringLiteral("btnClear")),
      btnOk(QStringLiteral("btnOk")),
      btnCancel(QStringLiteral("btnCancel")) {
    Caption = QStringLiteral("条形码过滤");
    // Has to come before the loops below, which fill the items in by index.
    headItems.SetCount(kItemCount);
    for (const ItemSpec& spec : kItems) {
        // The barcode text has its own label and box, so it has no header item to set up.
        if (spec.index < 0) continue;
        controls::HeaderItem& item = headItems.Item(spec.index);
        item.caption = QString::fromUtf16(spec.caption);
        item.referbutton = spec.referbutton;
        item.property = spec.property;
        item.maxlength = spec.maxlength;
        if (spec.value == Value::Decimal) item.numpoint = 6;
        if (spec.index == kBatch || spec.value == Value::WholeNumber) item.separatorchar = u' ';
    }
    for (int k = 0; k < kFreeItemCount; ++k) {
        controls::HeaderItem& item = headItems.Item(kFreeItem1 + k);
        // Stands only until Form_Load puts in the caption of the user-defined list.
        item.caption = QStringLiteral("自由项%1  ").arg(k + 1);  // the blanks are layout only
        item.referbutton = controls::kReferButtonPick;
        item.maxlength = 10;
    }
    lblBarCode.Caption = QStringLiteral("条形码");
    fraAbandon.Caption = QStringLiteral("是否封存");
    Option1.Caption = QStringLiteral("封存");
    Option2.Caption = QStringLiteral("不封存");
    Option3.Caption = QStringLiteral("全部");
    // The options belong to the frame, so LayOut gives their positions relative to it and not to
    // the form.
    for (auto* option : {&Option1, &Option2, &Option3}) option->Container = &fraAbandon;
    // The same default that ClearFields restores.
    Option3.SetValue(true);
    btnClear.Caption = QStringLiteral("清除");
    btnOk.Caption = QStringLiteral("确定");
    btnOk.Default = true;
    btnCancel.Caption = QStringLiteral("取消");
    btnCancel.Cancel = true;
    // Needs the item count and the frame as container, both set above.
    LayOut();
    Register(headItems, lblBarCode, txtBarCode, fraAbandon, Option1, Option2, Option3, btnClear,
             btnOk, btnCancel);

    headItems.ReferClick = [this](int index, QString& text) { ReferClick(index, text); };
    btnClear.Click = [this] { ClearFields(); };
    btnOk.Click = [this] { OkClick(); };
    btnCancel.Click = [this] { CancelClick(); };
}

frmBarCodeFilter::~frmBarCodeFilter() = default;

// Fills two columns line by line: entry i goes to column i % 2 and line i / 2. Entry 3 therefore
// stands at left 4140 (3900 + 240) and top 390. Each "from" and "to" pair shares a line only
// because it starts at an even place in kItems; a single row inserted before a pair would split it
// over two lines.
void frmBarCodeFilter::LayOut() {
    // The items and the barcode box in the screen order of kItems, then the free items.
    std::vector<int> order;
    for (const ItemSpec& spec : kItems) order.push_back(spec.index);
    for (int k = 0; k < kFreeItemCount; ++k) order.push_back(kFreeItem1 + k);
    // Rounds up, so an odd last entry still gets a line of its own.
    const int lines = int(order.size() + 1) / 2;
    headItems.Left = kMargin;
    headItems.Top = kMargin;
    headItems.Width = 2 * kItemWidth + kColumnGap;
    headItems.Height = lines * kLineHeight;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int left = int(i % 2) * (kItemWidth + kColumnGap);
        const int top = int(i / 2) * kLineHeight;
        if (order[i] < 0) {
            // Header items are placed relative to headItems, but this label and its box lie on the
            // form itself, so the control's own offset is added.
            Place(lblBarCode, headItems.Left + left, headItems.Top + top + 30, kCaptionWidth,
                  kItemHeight);
            Place(txtBarCode, headItems.Left + left + kCaptionWidth, headItems.Top + top,
                  kItemWidth - kCaptionWidth, kItemHeight);
            continue;
        }
        controls::HeaderItem& item = headItems.Item(order[i]);
        item.Left = left;
        item.Top = top;
        item.Width = kItemWidth;
        item.Height = kItemHeight;
        item.CaptionWidth = kCaptionWidth;
    }
    // From here down each block is placed from the bottom of the one above it, so more item lines
    // push the frame and the buttons down and make the form higher.
    const int below = headItems.Top + headItems.Height + 120;
    fraAbandon.Move(kMargin, below, headItems.Width, 600);
    const int optionWidth = 1400;
    for (int i = 0; i < 3; ++i) {
        controls::OptionButton* option = i == 0 ? &Option1 : i == 1 ? &Option2 : &Option3;
        // The three options start at 240, 1880 and 3520 within the frame.
        Place(*option, 240 + i * (optionWidth + 240), 240, optionWidth, 300);
    }
    const int buttons = below + fraAbandon.Height + 240;
    Place(btnClear, headItems.Left, buttons, 1100, 360);
    Place(btnOk, headItems.Left + headItems.Width - 2 * 1100 - 240, buttons, 1100, 360);
    Place(btnCancel, headItems.Left + headItems.Width - 1100, buttons, 1100, 360);
    Width = headItems.Width + 2 * kMargin + 120;
    Height = buttons + 360 + kMargin + 480;
    // The tab order differs from the screen order: the barcode box follows all header items, and
    // the clear button comes last although it stands leftmost.
    headItems.TabIndex = 0;
    txtBarCode.TabIndex = 1;
    Option1.TabIndex = 2;
    Option2.TabIndex = 3;
    Option3.TabIndex = 4;
    btnOk.TabIndex = 5;
    btnCancel.TabIndex = 6;
    btnClear.TabIndex = 7;
}

// Keeps a pointer to the login without owning it, so the login must live until ExitForm. The
// service root is created here and started with the login's date and connection.
void frmBarCodeFilter::InitForm(LoginSession& login) {
    login_ = &login;
    serviceRoot_ = std::make_unique<ormalind::ServiceRoot>();
    serviceRoot_->Init(login.AccountInfo().LoginDate(), login.Connection());
}

// Moving the root into a local leaves the member null before Terminate runs, so a second call does
// nothing and Form_Load refuses to run until InitForm is called again.
void frmBarCodeFilter::ExitForm() {
    login_ = nullptr;
    if (auto root = std::move(serviceRoot_)) root->Terminate();
}

void frmBarCodeFilter::Form_Load() {
    Assert(serviceRoot_ != nullptr, QStringLiteral("窗口尚未初始化"));
    auto types = serviceRoot_->GetDataSourceTypes();
    for (int k = 0; k < kFreeItemCount; ++k) {
        // The free items take consecutive source types starting at 13: k = 0 reads Item(13), k = 1
        // reads Item(14).
        const ormalind::UserDefineSourceInfo source = types->Item(13 + k)->UserDefineSource();
        controls::HeaderItem& item = headItems.Item(kFreeItem1 + k);
        // PickFreeItem reads the list id back from Tag, so without this step its pick list would
        // not know which list to show.
        item.Tag = source.listId;
        item.caption = source.caption;
    }
    // Only OK sets this, so a dialog closed by its close box right after loading counts as not
    // filtered.
    bFiltered = false;
}

void frmBarCodeFilter::Form_Unload(int& cancel) {
    // Closed by its close box: the next showing loads the dialog afresh.
    ClearFields();
}

// Resets the inputs only; Filter and bFiltered keep their values, so clearing does not undo an
// earlier OK.
void frmBarCodeFilter::ClearFields() {
    for (int i = 0; i < headItems.Count(); ++i) headItems.SetItemText(i, QString());
    txtBarCode.SetText(QString());
    Option3.SetValue(true);
}

// Rebuilds Filter from nothing, so conditions of an earlier OK do not pile up. The conditions are
// added in the order of kItems, then the free items, then the retired choice.
void frmBarCodeFilter::OkClick() {
    bFiltered = true;
    Filter.clear();
    for (const ItemSpec& spec : kItems) {
        const QString& text = spec.index < 0 ? txtBarCode.Text : headItems.ItemText(spec.index);
        const QString v = text.trimmed();
        // An entry of blanks alone counts as not filled in and adds no condition.
        if (!v.isEmpty()) AddCondition(Filter, ConditionOf(spec, v));
    }
    for (int k = 0; k < kFreeItemCount; ++k) {
        const QString v = headItems.ItemText(kFreeItem1 + k).trimmed();
        if (!v.isEmpty()) AddCondition(Filter, ContainsCondition(FreeItemColumn(k), v));
    }
    // If neither of the first two options is set, the choice is All, whatever Option3 holds.
    const AbandonChoice choice = Option1.Value()   ? AbandonChoice::Abandoned
                                 : Option2.Value() ? AbandonChoice::NotAbandoned
                                                   : AbandonChoice::All;
    AddCondition(Filter, AbandonCondition(choice));
    Hide();
}

// Leaves Filter as the last OK built it, so a caller has to look at bFiltered before using it.
void frmBarCodeFilter::CancelClick() {
    bFiltered = false;
    Hide();
}

namespace {
// The items picked from a host list whose code starts with the text or whose name contains
// it, and whether the text is trimmed first; the others search with the text as typed.
struct KindPick {
    int index;
    const char* kind;
    // Serves twice: as a column the typed text is searched in and as the field whose value is
    // returned.
    const char* code;
    const char* name;
    bool trimmed;
};
constexpr KindPick kKindPicks[] = {
    {frmBarCodeFilter::kInventoryClass, "inventoryclass", "cInvCCode", "cInvCName", false},
    {frmBarCodeFilter::kVendor, "vendor", "cVenCode", "cVenName", false},
    {frmBarCodeFilter::kWarehouse, "warehouse", "cWhCode", "cWhName", true},
    {frmBarCodeFilter::kPosition, "position", "cPosCode", "cPosName", false},
    {frmBarCodeFilter::kUnit, "computationunit", "cComunitCode", "cComunitName", false},
};
}  // namespace

// The text is both input and output: what was typed steers the search, and it is replaced only
// when something was picked. Rules and stock items are picked by SQL, free items from their
// user-defined list, and the rest from a host list named in kKindPicks.
void frmBarCodeFilter::ReferClick(int index, QString& text) {
    Assert(login_ != nullptr, QStringLiteral("窗口尚未初始化"));
    LoginSession& login = *login_;
    std::optional<QString> picked;
    if (index == kRule) {
        picked = PickFieldBySql(TheUi(), login, RulePickSql(text, TypedText::Literal),
                                kRulePickCaptions, QStringLiteral("ruleId"));
    } else if (index == kInventory) {
        // The stock condition matches names too, so the chosen item's name is written back.
        try {
            picked = PickFieldBySql(
                TheUi(), login, InventoryPickSql(text, QString(), InventoryPickFor::EntryWindow),
                InventoryPickCaptions(InventoryPickFor::EntryWindow), QStringLiteral("cInvName"));
        } catch (const std::exception& e) {
            // After the message picked is still empty, so the typed text stays as it was.
            TheUi().MsgBox(DescriptionOf(e), MsgButtons::Ok, kBoxTitle);
        }
    } else if (index >= kFreeItem1 && index < kFreeItem1 + kFreeItemCount) {
        // PickFreeItem writes the text itself, hence the return past the common ending.
        PickFreeItem(index, text);
        return;
    } else {
        const auto pick = std::find_if(std::begin(kKindPicks), std::end(kKindPicks),
                                       [index](const KindPick& p) { return p.index == index; });
        // An index without a host list, such as a date or number item, leaves the text alone.
        if (pick == std::end(kKindPicks)) return;
        const QString code = QString::fromLatin1(pick->code);
        picked = PickFieldByKind(TheUi(), login, QString::fromLatin1(pick->kind),
                                 u'(' +
                                     CodeOrNameCondition(code, QString::fromLatin1(pick->name),
                                                         pick->trimmed ? text.trimmed() : text) +
                                     u')',
                                 code);
    }
    if (!picked) return;
    // The stock name goes back exactly as picked, while the codes are trimmed.
    text = index == kInventory ? *picked : picked->trimmed();
}

void frmBarCodeFilter::PickFreeItem(int index, QString& text) {
    // Tag and caption are those Form_Load set, so the form must have been loaded before.
    const controls::HeaderItem& item = headItems.Item(index);
    if (auto value = PickUserDefine(TheUi(), *login_, item.Tag, item.caption, text)) text = *value;
}

}  // namespace tessarin
