// Barcodes typed or scanned into a new row of the barcode list, opened through the entry class
// on a demo account, on both backends: the new row, its two editable cells, the barcode read
// by the stock item's rule, storing (F6, leaving the row, Enter at the end, closing), and every
// refusal.
#include <gtest/gtest.h>

#include <functional>

#include "EntryTestSupport.h"
#include "ListWindowScript.h"
#include "barcodes/frmInventoryBarCodeList.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/RuleManager.h"
#include "support/Backends.h"
#include "support/WindowExpect.h"

namespace tessarin::test {

namespace {

using namespace barcodes;

const QString kNoRule = QStringLiteral("该存货没有设置相关的条码编码规则");
const QString kCannotStore = QStringLiteral("没有选择存货，或者存货没有设置相关的条码规则");
const QString kSaveQuestion = QStringLiteral("条形码设置已经修改，是否需要保存？");

QString Cell(const frmInventoryBarCodeList& w, int row, ListColumn column) {
    return w.sgBarCodes.TextMatrix(row, w.Col(column));
}

// Enter on the window, which passes it on to the grid that has the focus.
void Enter(frmInventoryBarCodeList& w) {
    PressKey(w, keys::Enter);
}

// Types into the current cell, as a keyboard or scanner does, and presses Enter.
void TypeAndEnter(frmInventoryBarCodeList& w, const QString& text) {
    EXPECT_TRUE(w.sgBarCodes.UserType(text)) << text.toStdString();
    Enter(w);
}

// 增加, the barcode and Enter, the stock code and Enter, 保存: what a scan amounts to.
void Scan(frmInventoryBarCodeList& w, const QString& barCode, const QString& stockCode) {
    PressKey(w, keys::F5);
    TypeAndEnter(w, barCode);
    TypeAndEnter(w, stockCode);
    PressKey(w, keys::F6);
}

}  // namespace

// Two rules for scanning besides the entry tests' ones: kRulePadded starts with a stock code
// segment wider than the codes (padded with blanks), kRuleZeros with a zero-padded serial.
class InListEntry : public EntryTest {
protected:
    static inline const QString kRulePadded = QStringLiteral("RPAD");
    static inline const QString kRuleZeros = QStringLiteral("RZERO");
    // Two rules of one length, reading a batch and a serial.
    static inline const QString kRuleBatch = QStringLiteral("RBATCH");
    static inline const QString kRuleSerial = QStringLiteral("RSERIAL");

    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped()) return;
        CreateRule(kRulePadded, kRulePadded, {{1, 8, u""}, {8, 8, u"yyyymmdd"}, {23, 4, u""}});
        CreateRule(kRuleZeros, kRuleZeros, {{23, 5, u""}, {1, 6, u""}});
        CreateRule(kRuleBatch, kRuleBatch, {{5, 11, u""}});
        CreateRule(kRuleSerial, kRuleSerial, {{23, 11, u""}});
        auto rs = Db().Query(QStringLiteral(
            "SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND cInvCCode = '0102' AND (dEDate "
            "IS NULL OR dEDate = '' OR dEDate > '2024-06-15') ORDER BY cInvCode LIMIT 4 OFFSET 3"));
        for (QString* code : {&paddedItem, &zerosItem, &batchItem, &serialItem}) {
            *code = rs->Value(0).toString();
            rs->MoveNext();
        }
        Assign(kRuleBatch, batchItem);
        Assign(kRuleSerial, serialItem);
        paddedAssignment = Assign(kRulePadded, paddedItem);
        Assign(kRuleZeros, zerosItem);
    }

    // A barcode of kRulePadded as stored: the code right-aligned in its 8 places.
    QString Padded(const QString& date, const QString& serial) const {
        return paddedItem.rightJustified(8, u' ') + date + serial;
    }

    // What the server says about decoding a text by a rule for a stock item.
    QString DecodeRefusal(const QString& text, const QString& ruleId, const QString& code) {
        auto rule = Root().GetRuleManager()->LoadRule(ruleId);
        ormalind::BarCodeData data;
        data.cInvCode = code;
        try {
            Root().GetBarCodeSetManager()->DecodeBarCode(text, *rule, data);
        } catch (const ComponentError& e) {
            return e.Description();
        }
        return QStringLiteral("<decoded>");
    }

    // Opens the list through the entry class; the script acts in it, and it is closed after.
    void Run(const std::function<void(frmInventoryBarCodeList&)>& script,
             LoginSession* login = nullptr) {
        OnListShown(ui, script);
        component_->ShowBarCodeManageWindow(login ? *login : Login());
    }

    QString paddedItem, zerosItem, batchItem, serialItem, paddedAssignment;
};

TEST_P(InListEntry, ABarcodeTypedBeforeItsStockCodeIsReadOnceTheStockCodeIsAccepted) {
    const struct {
        QString typed;
        QString item;
        QString stored;
        QString madeDate;
    } cases[] = {
        {Padded("20240601", "0042").trimmed(), paddedItem, Padded("20240601", "0042"),
         "2024-06-01"},
        {"00042" + zerosItem, zerosItem, "00042" + zerosItem, ""},
    };
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        for (const auto& c : cases) {
            PressKey(w, keys::F5);
            const int row = g.Rows() - 1;
            EXPECT_EQ(w.lastRow, row);
            EXPECT_EQ(g.Row(), row);
            EXPECT_EQ(g.Col(), w.Col(kColBarCode));
            EXPECT_EQ(Cell(w, row, kColState), "0");
            EXPECT_EQ(Cell(w, row, kColIndex), QString::number(row));
            EXPECT_FALSE(g.ReadOnly);
            EXPECT_EQ(g.ColMaxLength(w.Col(kColBarCode)), 200);
            ExpectButtons(w, {{"tlbSave", true}, {"tlbAdd", false}, {"tlbModify", false}});

            TypeAndEnter(w, c.typed);
            EXPECT_EQ(g.Col(), w.Col(kColInvCode)) << "Enter moves on to the stock code";
            EXPECT_EQ(Cell(w, row, kColInvName), "") << "nothing read without a stock item";
            EXPECT_EQ(w.editSet->barCode, c.typed);

            TypeAndEnter(w, c.item);
            EXPECT_EQ(g.Col(), w.Col(kColInvName));
            EXPECT_EQ(Cell(w, row, kColInvCode), c.item);
            EXPECT_EQ(Cell(w, row, kColInvName), LoadItem(c.item).name);
            EXPECT_EQ(Cell(w, row, kColInvCCode), "0102");
            EXPECT_EQ(Cell(w, row, kColMadeDate), c.madeDate);
            EXPECT_EQ(Cell(w, row, kColRuleId), w.editRule->ruleId);
            EXPECT_TRUE(g.ReadOnly) << "only the barcode and the stock code are typed";
            ASSERT_TRUE(g.UserMoveTo(row, w.Col(kColBarCode)));
            // A longer scan is not cut to the rule's length: the rule refuses it whole.
            EXPECT_EQ(g.ColMaxLength(w.Col(kColBarCode)), 200);

            PressKey(w, keys::F6);
            EXPECT_EQ(StoredField(c.stored, "cInvCode"), c.item);
            EXPECT_EQ(StoredField(c.stored, "cAssignId"), w.editAssignment->id);
            EXPECT_EQ(Cell(w, row, kColState), "1");
            EXPECT_EQ(Cell(w, row, kColBarCode), c.stored.trimmed());
            EXPECT_TRUE(g.ReadOnly);
            ExpectButtons(w, {{"tlbSave", false}, {"tlbAdd", true}, {"tlbModify", true}});
        }
        EXPECT_EQ(StoredField(cases[0].stored, "dMDate"), "2024-06-01");
        EXPECT_FALSE(g.UserEdit(g.Rows() - 1, w.Col(kColBarCode), "X")) << "stored: read-only";
    });
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
}

TEST_P(InListEntry, APaddedFirstSegmentIsOneBarcodeWithOrWithoutItsBlanksAndTwiceIsRefused) {
    const QString full = Padded("20240602", "0007");
    const int before = BarCodeCount();
    Run([&](frmInventoryBarCodeList& w) {
        Scan(w, full, paddedItem);  // the blanks typed
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "1");
        EXPECT_EQ(StoredField(full, "cInvCode"), paddedItem);

        Scan(w, full.trimmed(), paddedItem);  // the same barcode without them
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "0");
        EXPECT_EQ(Cell(w, w.lastRow, kColBarCode), full.trimmed());
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].text, "条形码'" + full + "'已经存在");
        EXPECT_EQ(ui.Boxes()[0].title, "条码管理");
        // Deleting the row never stored asks nothing and tells the server nothing.
        PressKey(w, keys::Delete);
    });
    EXPECT_EQ(BarCodeCount(), before + 1);
    EXPECT_EQ(ui.Boxes().size(), 1u);
}

TEST_P(InListEntry, ABarcodeThatDoesNotFitItsRuleIsRefusedWithTheServersMessageAndKept) {
    const QString cases[] = {
        Padded("20240601", "0042").trimmed().left(10),       // too short to read
        Padded("20240601", "0042") + "7",                    // one character too many
        Padded("20261345", "0042"),                          // no such date
        Padded("20240601", "00A2"),                          // a serial that is not a number
        shortItem.rightJustified(8, u' ') + "202406010042",  // another item's code
    };
    const int before = BarCodeCount();
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        PressKey(w, keys::F5);
        Enter(w);
        TypeAndEnter(w, paddedItem);
        ASSERT_TRUE(g.UserMoveTo(w.lastRow, w.Col(kColBarCode)));
        for (const QString& typed : cases) {
            ui.ClearBoxes();
            const QString refusal = DecodeRefusal(typed.trimmed(), kRulePadded, paddedItem);
            ASSERT_NE(refusal, "<decoded>") << typed.toStdString();
            g.UserCancelEdit();
            TypeAndEnter(w, typed);
            ASSERT_EQ(ui.Boxes().size(), 1u) << typed.toStdString();
            EXPECT_EQ(ui.Boxes()[0].text, refusal);
            EXPECT_EQ(ui.Boxes()[0].title, "条码管理");
            EXPECT_TRUE(g.IsEditing()) << "kept for correction";
            EXPECT_EQ(g.EditText(), typed);
            EXPECT_EQ(g.Col(), w.Col(kColBarCode));
            EXPECT_EQ(Cell(w, w.lastRow, kColState), "0");
        }
        // Corrected, it is stored.
        ui.ClearBoxes();
        g.UserCancelEdit();
        TypeAndEnter(w, Padded("20240601", "0042"));
        PressKey(w, keys::F6);
        EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "1");
    });
    EXPECT_EQ(BarCodeCount(), before + 1);
}

TEST_P(InListEntry, ABarcodeTypedFirstThatTheStockItemsRuleRefusesStaysForCorrection) {
    const QString wrongs[] = {Padded("20241201", "00011"), Padded("20241301", "0001").trimmed()};
    const QString right = Padded("20241201", "0001");
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        for (const QString& wrong : wrongs) {
            ui.ClearBoxes();
            PressKey(w, keys::F5);
            TypeAndEnter(w, wrong);
            TypeAndEnter(w, paddedItem);
            EXPECT_EQ(Boxes(),
                      QStringList{Box(DecodeRefusal(wrong.trimmed(), kRulePadded, paddedItem))});
            EXPECT_EQ(Cell(w, w.lastRow, kColBarCode), wrong.trimmed());
            EXPECT_EQ(Cell(w, w.lastRow, kColState), "0");
            g.UserCancelEdit();  // Escape, then back to the barcode
            ASSERT_TRUE(g.UserMoveTo(w.lastRow, w.Col(kColBarCode)));
            g.UserCancelEdit();
            EXPECT_TRUE(g.UserType(right));
            PressKey(w, keys::F6);
            EXPECT_EQ(Cell(w, w.lastRow, kColState), "1");
            EXPECT_EQ(Cell(w, w.lastRow, kColInvCode), paddedItem);
            EXPECT_EQ(StoredField(right, "dMDate"), "2024-12-01");
            ui.ClearBoxes();
            // The next barcode of the series.
            EXPECT_EQ(ui.Boxes().size(), 0u);
            Db().Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet"));
        }
    });
}

TEST_P(InListEntry, StockCodesWithoutARuleOrThatDoNotExistAreRefusedAndStoringThenToo) {
    // An assignment whose rule has gone (left by a store that did not check it).
    if (IsPostgreSQL())
        Db().Execute(
            QStringLiteral("ALTER TABLE RuleAssign DROP CONSTRAINT ruleassign_ruleid_fkey"));
    else
        Db().Execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    Db().Execute(QStringLiteral("UPDATE RuleAssign SET ruleId = 'GONE' WHERE assignId = ?"),
                 {paddedAssignment});
    const QString stored = "00001" + zerosItem;
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        Scan(w, stored, zerosItem);
        PressKey(w, keys::F5);
        const int row = w.lastRow;
        TypeAndEnter(w, QStringLiteral("12345"));
        TypeAndEnter(w, unassigned);
        EXPECT_EQ(Cell(w, row, kColInvName), LoadItem(unassigned).name) << "the item is shown";
        EXPECT_EQ(g.Col(), w.Col(kColInvCode));
        g.UserCancelEdit();
        PressKey(w, keys::F6);

        TypeAndEnter(w, QStringLiteral("NO'SUCH"));
        g.UserCancelEdit();
        TypeAndEnter(w, paddedItem);
        g.UserCancelEdit();
        PressKey(w, keys::F6);
        EXPECT_EQ(Cell(w, row, kColState), "0");
        // What is wrong with the stock item is told with the barcode it was typed for.
        EXPECT_EQ(Boxes(),
                  (QStringList{Box("条形码'12345'：" + kNoRule), Box(kCannotStore),
                               Box("条形码'12345'：存货'NO'SUCH'不存在或者没有权限."),
                               Box("条形码'12345'：找不到条码规则'GONE'"), Box(kCannotStore)}));
        // The row never stored goes without a question.
        PressKey(w, keys::Delete);
        EXPECT_EQ(g.Rows(), row);
    });
    EXPECT_EQ(BarCodeCount(), 1);

    // Without the edit right nothing is started or stored.
    auto& viewer = LoginAs(db::demo::kUserViewer);
    ui.ClearBoxes();
    Run(
        [&](frmInventoryBarCodeList& w) {
            PressKey(w, keys::F5);
            EXPECT_EQ(w.sgBarCodes.Rows(), 2);
            // A row of the grid taken for the row being entered: storing asks the right first.
            w.lastRow = 1;
            PressKey(w, keys::F6);
            EXPECT_EQ(Boxes(), (QStringList{Box("您没有生成条码的权限."),
                                            Box("您没有生成和修改条码的权限.")}));
        },
        &viewer);
    EXPECT_EQ(ui.Boxes().size(), 2u) << "closing asks a user without the edit right nothing";
}

TEST_P(InListEntry, LeavingAPendingRowStoresItAndAFailedStoreBringsTheCursorBack) {
    const QString first = "00001" + zerosItem;
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        Scan(w, first, zerosItem);
        // 增加 on a row still being entered stores it before the next row starts.
        PressKey(w, keys::F5);
        TypeAndEnter(w, "00002" + zerosItem);
        TypeAndEnter(w, zerosItem);
        PressKey(w, keys::F5);
        EXPECT_EQ(Cell(w, 2, kColState), "1");
        EXPECT_EQ(StoredField("00002" + zerosItem, "cInvCode"), zerosItem);
        EXPECT_EQ(w.lastRow, 3);

        // Moving to another row stores the row being entered.
        TypeAndEnter(w, "00003" + zerosItem);
        TypeAndEnter(w, zerosItem);
        EXPECT_TRUE(g.UserMoveTo(1, w.Col(kColInvName)));
        EXPECT_EQ(Cell(w, 3, kColState), "1");
        EXPECT_EQ(StoredField("00003" + zerosItem, "cInvCode"), zerosItem);

        // A store that fails keeps the user on the row.
        PressKey(w, keys::F5);
        TypeAndEnter(w, first);
        TypeAndEnter(w, zerosItem);
        EXPECT_FALSE(g.UserMoveTo(1, w.Col(kColBarCode)));
        EXPECT_EQ(g.Row(), 4);
        EXPECT_EQ(Cell(w, 4, kColState), "0");
        EXPECT_EQ(Boxes(), QStringList{Box("条形码'" + first + "'已经存在")});
        ExpectButtons(w, {{"tlbSave", true}, {"tlbRefresh", false}});
        PressKey(w, keys::Delete);
    });
    EXPECT_EQ(BarCodeCount(), 3);
}

TEST_P(InListEntry, EnterMovesAlongTheRowAndAtTheEndOfTheLastRowStoresItAndStartsANewOne) {
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        PressKey(w, keys::F5);
        TypeAndEnter(w, "00001" + zerosItem);
        TypeAndEnter(w, zerosItem);
        for (int col = w.Col(kColInvName); col < w.Col(kColAbandon); ++col) {
            EXPECT_EQ(g.Col(), col);
            Enter(w);
        }
        EXPECT_EQ(g.Col(), w.Col(kColAbandon));
        EXPECT_EQ(Cell(w, 1, kColState), "0") << "moving along the row stores nothing";
        Enter(w);
        EXPECT_EQ(Cell(w, 1, kColState), "1");
        EXPECT_EQ(StoredField("00001" + zerosItem, "cInvCode"), zerosItem);
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), w.Col(kColBarCode));
        EXPECT_EQ(Cell(w, 2, kColState), "0");
        // Enter at the end of a row that is not the last goes to the next row's start.
        ASSERT_TRUE(g.UserMoveTo(2, w.Col(kColAbandon)));
        PressKey(w, keys::Delete);
        PressKey(w, keys::F5);
        TypeAndEnter(w, "00002" + zerosItem);
        TypeAndEnter(w, zerosItem);
        ASSERT_TRUE(g.UserMoveTo(2, w.Col(kColAbandon)));
        EXPECT_TRUE(g.UserMoveTo(1, w.Col(kColAbandon)));
        Enter(w);
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), w.Col(kColBarCode));
        EXPECT_EQ(g.Rows(), 3);
    });
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
    EXPECT_EQ(BarCodeCount(), 2);
}

TEST_P(InListEntry, ClosingOnAPendingRowAsksAndNoClosesWithoutStoringYesStores) {
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        ui.ClearBoxes();
        Db().Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet"));
        bool closed = false;
        Run([&](frmInventoryBarCodeList& w) {
            PressKey(w, keys::F5);
            TypeAndEnter(w, "00001" + zerosItem);
            w.sgBarCodes.UserType(zerosItem);  // still in edit when the window closes
            ui.Answer(answer);
            w.DispatchButton(QStringLiteral("tlbExit"));
            closed = !w.IsShown();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(Boxes(), QStringList{Box(kSaveQuestion, "条码管理", true)});
        EXPECT_EQ(BarCodeCount(), answer == MsgAnswer::Yes ? 1 : 0);
    }
    // A store that fails keeps the window open on the row.
    ui.ClearBoxes();
    Run([&](frmInventoryBarCodeList& w) {
        PressKey(w, keys::F5);
        TypeAndEnter(w, "00001" + zerosItem);
        TypeAndEnter(w, zerosItem);
        ASSERT_TRUE(w.sgBarCodes.UserMoveTo(w.lastRow, w.Col(kColInvName)));
        ui.Answer(MsgAnswer::Yes);
        w.DispatchButton(QStringLiteral("tlbExit"));
        EXPECT_TRUE(w.IsShown());
        EXPECT_EQ(w.sgBarCodes.Row(), w.lastRow);
        EXPECT_EQ(Boxes(), (QStringList{Box(kSaveQuestion, "条码管理", true),
                                        Box("条形码'00001" + zerosItem + "'已经存在")}));
        ui.Answer(MsgAnswer::No);
    });
}

TEST_P(InListEntry, ThePickButtonOfTheStockCellOffersBarcodeItemsAndTheChoiceIsChecked) {
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        PressKey(w, keys::F5);
        TypeAndEnter(w, Padded("20240601", "0042").trimmed());
        g.UserType(paddedItem.left(4));
        ui.AnswerPickWhere(QStringLiteral("cInvCode"), paddedItem);
        ASSERT_TRUE(g.UserPressCellButton());
        ASSERT_EQ(ui.PickLists().size(), 1u);
        const PickList& list = ui.PickLists()[0];
        EXPECT_EQ(list.captions.join(u','),
                  "存货编码,存货代码,存货名称,规格型号,存货分类编号,存货分类名称,计划价,"
                  "计量单位代码,计量单位名称,单位组");
        EXPECT_FALSE(list.rows.empty());
        for (const QStringList& row : list.rows) EXPECT_TRUE(row[0].startsWith(paddedItem.left(4)));
        EXPECT_EQ(g.EditText(), paddedItem);
        EXPECT_EQ(Cell(w, w.lastRow, kColInvName), LoadItem(paddedItem).name);
        Enter(w);  // the picked code is checked like a typed one: the barcode is read
        EXPECT_EQ(Cell(w, w.lastRow, kColMadeDate), "2024-06-01");
        PressKey(w, keys::F6);
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "1");
        // A stored row's cell has no pick list.
        ASSERT_TRUE(g.UserMoveTo(w.lastRow, w.Col(kColInvCode)));
        EXPECT_FALSE(g.UserPressCellButton());
        // A typed apostrophe stays inside its literal.
        PressKey(w, keys::F5);
        Enter(w);
        g.UserType(QStringLiteral("O'"));
        ui.AnswerPickNone();
        g.UserPressCellButton();
        EXPECT_EQ(ui.PickLists().size(), 2u);
        EXPECT_TRUE(ui.PickLists()[1].rows.empty());
        g.UserCancelEdit();
        PressKey(w, keys::Delete);
    });
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
    EXPECT_EQ(StoredField(Padded("20240601", "0042"), "cInvCode"), paddedItem);
}

TEST_P(InListEntry, AnotherStockItemTakesNothingThatThePreviousItemsRuleRead) {
    const QString barCode = QStringLiteral("00000000042");
    Run([&](frmInventoryBarCodeList& w) {
        PressKey(w, keys::F5);
        TypeAndEnter(w, barCode);
        TypeAndEnter(w, batchItem);
        EXPECT_EQ(Cell(w, w.lastRow, kColBatch), barCode);
        ASSERT_TRUE(w.sgBarCodes.UserMoveTo(w.lastRow, w.Col(kColInvCode)));
        TypeAndEnter(w, serialItem);
        EXPECT_EQ(Cell(w, w.lastRow, kColBatch), "");
        PressKey(w, keys::F6);
    });
    EXPECT_TRUE(ui.Boxes().empty()) << Boxes().join('\n').toStdString();
    EXPECT_EQ(StoredField(barCode, "cInvCode"), serialItem);
    EXPECT_EQ(StoredField(barCode, "cBatch"), "");
}

TEST_P(InListEntry, AScanWhoseStoreFailsStaysPendingInItsOwnRowAndTheNextScansGoOn) {
    constexpr int kScans = 30;
    constexpr int kTakenFirst = 10;
    auto code = [&](int i) { return QString::number(i).rightJustified(5, u'0') + zerosItem; };
    // Another user stores the 10th barcode first.
    {
        auto rule = Root().GetRuleManager()->LoadRule(kRuleZeros);
        auto assignment = Root().GetRuleManager()->AssignmentOf(zerosItem);
        ormalind::BarCodeData data;
        data.cInvCode = zerosItem;
        Root().GetBarCodeSetManager()->DecodeBarCode(code(kTakenFirst), *rule, data);
        Root().GetBarCodeSetManager()->CreateFromParts(*rule->SplitBarCode(code(kTakenFirst)), data,
                                                       *assignment);
    }
    const QString taken = "条形码'" + code(kTakenFirst) + "'已经存在";
    bool closed = false;
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        const int first = g.Rows();
        for (int i = 1; i <= kScans; ++i) Scan(w, code(i), zerosItem);
        EXPECT_EQ(Boxes(), QStringList{Box(taken)}) << "told once, naming the barcode";
        ASSERT_EQ(g.Rows(), first + kScans);
        for (int i = 1; i <= kScans; ++i) {
            const int row = first + i - 1;
            EXPECT_EQ(Cell(w, row, kColBarCode), code(i)) << i;
            EXPECT_EQ(Cell(w, row, kColState), i == kTakenFirst ? "0" : "1") << i;
            EXPECT_EQ(g.RowNote(row), i == kTakenFirst ? taken : QString()) << i;
        }
        // Closing lists the row; 取消 keeps the window open.
        ui.ClearBoxes();
        ui.Answer(MsgAnswer::Cancel);
        w.DispatchButton(QStringLiteral("tlbExit"));
        ASSERT_TRUE(w.IsShown());
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_TRUE(ui.Boxes()[0].text.contains(code(kTakenFirst)));
        EXPECT_TRUE(ui.Boxes()[0].text.contains(taken));
        // 是 stores it again: once the other user's barcode is gone it is stored and the
        // window closes.
        Db().Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet WHERE cBarCode = ?"),
                     {code(kTakenFirst)});
        ui.Answer(MsgAnswer::Yes);
        w.DispatchButton(QStringLiteral("tlbExit"));
        closed = !w.IsShown();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(BarCodeCount(), kScans);
    EXPECT_EQ(StoredField(code(kTakenFirst), "cInvCode"), zerosItem);
}

TEST_P(InListEntry, RowsWhoseStoreFailedStayThroughAReloadAndCanBeDroppedKnowingly) {
    const QString stored = "00001" + zerosItem;
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        Scan(w, stored, zerosItem);
        Scan(w, stored, zerosItem);  // refused: it exists
        Scan(w, "00002" + zerosItem, zerosItem);
        EXPECT_EQ(Cell(w, g.Rows() - 2, kColState), "0");
        EXPECT_EQ(Boxes(), QStringList{Box("条形码'" + stored + "'已经存在")});
        // Deleting a row reloads the list; the pending row is still there, at the end.
        PressKey(w, keys::F5);
        PressKey(w, keys::Delete);
        EXPECT_EQ(Cell(w, g.Rows() - 1, kColBarCode), stored);
        EXPECT_EQ(Cell(w, g.Rows() - 1, kColState), "0");
        EXPECT_EQ(g.RowNote(g.Rows() - 1), "条形码'" + stored + "'已经存在");
        // Going back to it takes it up again: corrected, it is stored.
        ASSERT_TRUE(g.UserMoveTo(g.Rows() - 1, w.Col(kColBarCode)));
        EXPECT_FALSE(g.ReadOnly);
        TypeAndEnter(w, "00003" + zerosItem);
        PressKey(w, keys::F6);
        EXPECT_EQ(Cell(w, g.Rows() - 1, kColState), "1");
        EXPECT_EQ(g.RowNote(g.Rows() - 1), QString());
        // A second refused one, dropped on closing with 否.
        Scan(w, stored, zerosItem);
        ui.ClearBoxes();
        ui.Answer(MsgAnswer::No);
        w.DispatchButton(QStringLiteral("tlbExit"));
        EXPECT_FALSE(w.IsShown());
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_TRUE(ui.Boxes()[0].text.contains(stored));
    });
    EXPECT_EQ(BarCodeCount(), 3);
    EXPECT_EQ(StoredField("00003" + zerosItem, "cInvCode"), zerosItem);
}

// The server goes out of reach for three scans: each of them waits in its own row, named in
// its message, the scans after go on, and on closing 是 stores the three.
TEST_P(InListEntry, ScansWhileTheServerIsOutOfReachStayPendingNamedAndAreStoredAfter) {
    if (!IsPostgreSQL()) GTEST_SKIP() << "an SQLite file has no server to stop";
    constexpr int kScans = 12;
    constexpr int kFirstLost = 6;
    constexpr int kLost = 3;
    auto code = [&](int i) { return QString::number(i).rightJustified(5, u'0') + zerosItem; };
    auto outOfReach = [&](bool out) {
        ServerAdminExecute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2")
                               .arg(ServerDatabase(), out ? "false" : "true"));
        if (out)
            ServerAdminExecute(
                QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                               "datname = '%1'")
                    .arg(ServerDatabase()));
    };
    auto lost = [&](int i) { return i >= kFirstLost && i < kFirstLost + kLost; };
    bool closed = false;
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        const int first = g.Rows();
        for (int i = 1; i <= kScans; ++i) {
            if (i == kFirstLost) outOfReach(true);
            if (i == kFirstLost + kLost) {
                PressKey(w, keys::F5);  // the next row starts before the server is back
                outOfReach(false);
            }
            Scan(w, code(i), zerosItem);
        }
        ASSERT_EQ(g.Rows(), first + kScans);
        for (int i = 1; i <= kScans; ++i) {
            const int row = first + i - 1;
            EXPECT_EQ(Cell(w, row, kColBarCode), code(i)) << i;
            EXPECT_EQ(Cell(w, row, kColState), lost(i) ? "0" : "1") << i;
            EXPECT_EQ(g.RowNote(row).contains(code(i)), lost(i)) << i;
        }
        ASSERT_EQ(ui.Boxes().size(), size_t(kLost)) << Boxes().join('\n').toStdString();
        for (int k = 0; k < kLost; ++k)
            EXPECT_TRUE(ui.Boxes()[size_t(k)].text.contains(code(kFirstLost + k)))
                << ui.Boxes()[size_t(k)].text.toStdString();
        ui.ClearBoxes();
        ui.Answer(MsgAnswer::Yes);
        w.DispatchButton(QStringLiteral("tlbExit"));
        closed = !w.IsShown();
        EXPECT_EQ(ui.Boxes().size(), 1u) << Boxes().join('\n').toStdString();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(BarCodeCount(), kScans);
}

// Another user's transaction holds what a store needs: the store tells the user that it
// waits, the user gives up, and the row waits pending, named, for storing again later.
TEST_P(InListEntry, AStoreWaitingForAnotherUsersLockIsShownAndTheUserMayGiveUp) {
    auto code = [&](int i) { return QString::number(i).rightJustified(5, u'0') + zerosItem; };
    struct RolledBack {};
    auto other = OpenSecondConnection();
    ormalind::ServiceRoot otherRoot;
    otherRoot.Init(QDate(), *other);
    bool closed = false;
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        Scan(w, code(1), zerosItem);
        try {
            other->Transaction([&] {
                // The other user stores the same barcode and has not committed yet.
                auto rule = otherRoot.GetRuleManager()->LoadRule(kRuleZeros);
                auto assignment = otherRoot.GetRuleManager()->AssignmentOf(zerosItem);
                ormalind::BarCodeData data;
                data.cInvCode = zerosItem;
                otherRoot.GetBarCodeSetManager()->DecodeBarCode(code(2), *rule, data);
                otherRoot.GetBarCodeSetManager()->CreateFromParts(*rule->SplitBarCode(code(2)),
                                                                  data, *assignment);
                ui.onLockWait = [](qint64) { return false; };
                Scan(w, code(2), zerosItem);
                throw RolledBack{};
            });
        } catch (const RolledBack&) {
        }
        ui.onLockWait = nullptr;
        EXPECT_GE(ui.LockWaitsTold(), 1);
        EXPECT_EQ(ui.LockWaitsEnded(), 1);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_TRUE(ui.Boxes()[0].text.contains(code(2))) << ui.Boxes()[0].text.toStdString();
        EXPECT_TRUE(ui.Boxes()[0].text.contains("保存已取消")) << ui.Boxes()[0].text.toStdString();
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "0");
        EXPECT_EQ(g.RowNote(w.lastRow), ui.Boxes()[0].text);
        Scan(w, code(3), zerosItem);
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "1");
        ui.Answer(MsgAnswer::Yes);  // closing: store it again, now that the lock is gone
        w.DispatchButton(QStringLiteral("tlbExit"));
        closed = !w.IsShown();
    });
    otherRoot.Terminate();
    EXPECT_TRUE(closed);
    EXPECT_EQ(BarCodeCount(), 3);
}

TESSARIN_INSTANTIATE_BACKENDS(InListEntry);

TEST_P(InListEntry, Gs1ScansOfEveryFormAreStoredAsTheRulesTextAndBadOnesRefusedNamingTheValue) {
    CreateGs1Rule();
    Db().Execute(QStringLiteral("DELETE FROM RuleAssign WHERE ruleId = ?"), {kRuleAll});
    Assign(kRuleGs1, item);
    // The forms a scanner sends without a separator; those with one are the server's tests'.
    const struct {
        QString scanned;
        QString stored;
    } scans[] = {
        {"(01)06901234567892(17)261231(10)B7(21)000123", "06901234567892261231        B7000123"},
        {"(01)06901234567892(17)270131(21)000124(10)LOT-9", "06901234567892270131     LOT-9000124"},
        {"https://id.gs1.org/01/06901234567892/10/A1/21/000125?17=261130",
         "06901234567892261130        A1000125"},
    };
    Run([&](frmInventoryBarCodeList& w) {
        for (const auto& s : scans) {
            Scan(w, s.scanned, item);
            EXPECT_EQ(Cell(w, w.lastRow, kColState), "1") << s.scanned.toStdString();
            EXPECT_EQ(Cell(w, w.lastRow, kColBarCode), s.stored);
        }
        ui.ClearBoxes();
        PressKey(w, keys::F5);
        TypeAndEnter(w, "(01)06901234567893(17)261231(10)B7(21)000126");
        TypeAndEnter(w, item);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].text, "应用标识符(01)的值'06901234567893'的校验位错误，应为2");
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "0");
        // Scanned again right, the row is read with the stock code it holds and stored.
        auto& g = w.sgBarCodes;
        g.UserCancelEdit();
        ASSERT_TRUE(g.UserMoveTo(w.lastRow, w.Col(kColBarCode)));
        g.UserCancelEdit();
        EXPECT_TRUE(g.UserType("(01)06901234567892(17)261231(10)B7(21)000126"));
        PressKey(w, keys::F6);
        EXPECT_EQ(Cell(w, w.lastRow, kColState), "1");
        EXPECT_EQ(Cell(w, w.lastRow, kColBarCode), "06901234567892261231        B7000126");
    });
    EXPECT_EQ(StoredField(scans[0].stored, "cBatch"), "B7");
    EXPECT_EQ(StoredField(scans[0].stored, "dVDate"), "2026-12-31");
    EXPECT_EQ(StoredField(scans[1].stored, "cBatch"), "LOT-9");
    EXPECT_EQ(StoredField(scans[2].stored, "dVDate"), "2026-11-30");
}

// 连续扫描 (F7): every scan gets its own row. The stock item is found from the barcode when only
// one assignment's rule can have made it, and the row is stored on the scan's own Enter; a
// barcode that two rules can have made, or none, waits in its row for its stock code while
// the next scan goes on. Nothing opens a box; the status line tells each scan.
TEST_P(InListEntry, WhileScanningRunsEachScanIsStoredInItsRowWhenOneRuleCanHaveMadeIt) {
    const QString waits = QStringLiteral("等待输入存货编码：没有唯一的条码规则能读出它的存货");
    const struct {
        QString scanned;
        QString item;  // empty: the row waits for its stock code
    } cases[] = {
        {Padded("20240601", "0042").trimmed(), paddedItem},  // its stock-code segment
        {"00043" + zerosItem, {}},                           // also a batch of kRuleBatch
        {QStringLiteral("12345678901"), {}},                 // a batch or a serial
        {QStringLiteral("XXXXXXXXXXXXXXXXXXXX"), {}},        // no rule's
        {Padded("20240602", "0044"), paddedItem},
    };
    Run([&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        const int first = g.Rows();
        EXPECT_FALSE(w.Toolbar1.Button(QStringLiteral("tlbScanRun")).Value);
        EXPECT_FALSE(w.lblScanStatus.Visible);
        PressKey(w, keys::F7);
        EXPECT_TRUE(w.Toolbar1.Button(QStringLiteral("tlbScanRun")).Value);
        EXPECT_TRUE(w.lblScanStatus.Visible);
        for (const auto& c : cases) {
            const int row = g.Rows() - 1;
            EXPECT_EQ(w.lastRow, row);
            EXPECT_EQ(g.Col(), w.Col(kColBarCode));
            TypeAndEnter(w, c.scanned);
            EXPECT_EQ(Cell(w, row, kColBarCode), c.scanned.trimmed()) << c.scanned.toStdString();
            EXPECT_EQ(Cell(w, row, kColInvCode), c.item) << c.scanned.toStdString();
            EXPECT_EQ(Cell(w, row, kColState), c.item.isEmpty() ? "0" : "1");
            EXPECT_EQ(g.RowNote(row), c.item.isEmpty() ? waits : QString());
            EXPECT_TRUE(w.lblScanStatus.Caption.contains(c.scanned.trimmed()))
                << w.lblScanStatus.Caption.toStdString();
            EXPECT_EQ(w.lblScanStatus.Caption.contains(QStringLiteral("未保存：")),
                      c.item.isEmpty());
            EXPECT_EQ(g.Rows(), row + 2) << "the next scan's row";
        }
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
        EXPECT_TRUE(
            w.lblScanStatus.Caption.startsWith(QStringLiteral("连续扫描：已保存2个，未保存3个")))
            << w.lblScanStatus.Caption.toStdString();
        // A scan stored before is refused in its row, named, and the next one goes on.
        TypeAndEnter(w, Padded("20240601", "0042").trimmed());
        EXPECT_EQ(Cell(w, first + 5, kColState), "0");
        EXPECT_TRUE(g.RowNote(first + 5).contains(QStringLiteral("已经存在")))
            << g.RowNote(first + 5).toStdString();
        EXPECT_EQ(g.Rows(), first + 7);
        // A waiting row takes its stock code by hand, and Enter stores it.
        ASSERT_TRUE(g.UserMoveTo(first + 1, w.Col(kColInvCode)));
        TypeAndEnter(w, zerosItem);
        EXPECT_EQ(Cell(w, first + 1, kColState), "1");
        EXPECT_EQ(g.Row(), g.Rows() - 1);
        EXPECT_EQ(g.Col(), w.Col(kColBarCode));
        // Off again: Enter moves along the row as before.
        PressKey(w, keys::F7);
        EXPECT_FALSE(w.Toolbar1.Button(QStringLiteral("tlbScanRun")).Value);
        EXPECT_FALSE(w.lblScanStatus.Visible);
        TypeAndEnter(w, Padded("20240603", "0045").trimmed());
        EXPECT_EQ(g.Col(), w.Col(kColInvCode));
        ui.Answer(MsgAnswer::No);
    });
    EXPECT_EQ(StoredField(Padded("20240601", "0042"), "cInvCode"), paddedItem);
    EXPECT_EQ(StoredField(Padded("20240602", "0044"), "cInvCode"), paddedItem);
    EXPECT_EQ(StoredField("00043" + zerosItem, "cInvCode"), zerosItem);
}

}  // namespace tessarin::test
