// The barcode list in pick mode, opened through ShowBarCodeRefWindow on a demo account with
// barcodes, on both backends: the rows offered, marking, the marks that reloads, edits and
// deletes take away, and the collection handed back to the host.
#include <gtest/gtest.h>

#include <functional>

#include "ListWindowScript.h"
#include "barcodes/frmBarCodeFilter.h"
#include "barcodes/frmInventoryBarCode.h"
#include "barcodes/frmInventoryBarCodeList.h"
#include "core/Keys.h"
#include "db/Connection.h"
#include "entry/clsTessarin.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"
#include "support/WindowExpect.h"

namespace tessarin::test {

namespace {

using namespace barcodes;
using BarCodeSets = std::vector<std::shared_ptr<ormalind::BarCodeSet>>;

// Goes through Col because a ListColumn names a column and is not itself its position in the grid.
QString Cell(const frmInventoryBarCodeList& w, int row, ListColumn column) {
    return w.sgBarCodes.TextMatrix(row, w.Col(column));
}

// The check column has a fixed position, so kPickColumn is used without Col.
QString Mark(const frmInventoryBarCodeList& w, int row) {
    return w.sgBarCodes.TextMatrix(row, kPickColumn);
}

// Starts at row 1 to skip the header and keeps the grid's order, so comparing it with Offered
// checks the order as well as the contents.
QStringList Shown(const frmInventoryBarCodeList& w) {
    QStringList texts;
    for (int r = 1; r < w.sgBarCodes.Rows(); ++r) texts << Cell(w, r, kColBarCode);
    return texts;
}

// Answers in row order, whatever order the rows were marked in. Any text in the check cell counts
// as a mark.
QStringList Marked(const frmInventoryBarCodeList& w) {
    QStringList texts;
    for (int r = 1; r < w.sgBarCodes.Rows(); ++r)
        if (!Mark(w, r).isEmpty()) texts << Cell(w, r, kColBarCode);
    return texts;
}

// Trimmed to compare with grid texts; the sets themselves may carry the padding of the stored
// barcode.
QStringList TextsOf(const BarCodeSets& sets) {
    QStringList texts;
    for (const auto& set : sets) texts << set->barCode.trimmed();
    return texts;
}

}  // namespace

class PickMode : public DemoAccountTest {
protected:
    // Enough for every stock item in use to have several barcodes.
    int DemoBarcodeCount() const override { return 600; }

    void SetUp() override {
        DemoAccountTest::SetUp();
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }

    // Opens the pick window through the entry class; the script acts in it, and it is closed
    // after unless the script returned. Answers what the host receives.
    BarCodeSets Pick(const QString& filter,
                     const std::function<void(frmInventoryBarCodeList&)>& script) {
        // Registered first, because the script runs while ShowBarCodeRefWindow has the window
        // open; that call then answers the collection.
        OnListShown(ui, script);
        return component.ShowBarCodeRefWindow(Login(), filter);
    }

    // The stored barcodes, in the list's order, that pick mode offers by the stated rule:
    // not retired, and a stock item without an end date or with one after the login date.
    QStringList Offered(const QStringList& items = {}) {
        // Works the rule out from the tables without using the list's own query, so the two can be
        // compared. Call it after changing any test data, as it reads the current state.
        QStringList texts;
        // The LEFT JOIN keeps a barcode whose stock item has no Inventory row. Its end date is
        // then null, reads as empty text and counts as not ended.
        auto rs = Db().Query(QStringLiteral(
            "SELECT b.cBarCode, b.bAbandon, i.dEDate, b.cInvCode FROM InventoryBarCodeSet b "
            "LEFT JOIN Inventory i ON i.cInvCode = b.cInvCode ORDER BY b.cBarCode"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString end = rs->Value(2).toString();
            // An end date equal to the login date already counts as ended: with a login on the
            // 15th, an item ending on the 15th is left out and one ending on the 16th stays.
            const bool ended =
                !end.isEmpty() && QDate::fromString(end, Qt::ISODate) <= DemoLoginDate();
            if (rs->Value(1).toInt() == 1 || ended) continue;
            // An empty item list means no restriction by stock item.
            if (!items.isEmpty() && !items.contains(rs->Value(3).toString().trimmed())) continue;
            texts << rs->Value(0).toString().trimmed();
        }
        return texts;
    }

    // Reads the first column of the result only, trimmed like the grid's texts.
    QStringList Column(const QString& sql) {
        QStringList values;
        for (auto rs = Db().Query(sql); !rs->Eof(); rs->MoveNext())
            values << rs->Value(0).toString().trimmed();
        return values;
    }

    // When the barcode is missing the failure is recorded and 0, the header row, is answered, so
    // the caller goes on with a valid row.
    int RowOf(const frmInventoryBarCodeList& w, const QString& barCode) {
        for (int r = 1; r < w.sgBarCodes.Rows(); ++r)
            if (Cell(w, r, kColBarCode) == barCode) return r;
        ADD_FAILURE() << "not shown: " << barCode.toStdString();
        return 0;
    }

    // A click on the check cell toggles the mark, so a second click on the same row takes it away.
    void Click(frmInventoryBarCodeList& w, int row) { w.sgBarCodes.UserClick(row, kPickColumn); }

    ScriptedUi ui;
    TestComponent component{ui};
};

TEST_P(PickMode, ABlankFilterOffersTheBarcodesNotRetiredWhoseStockItemHasNotEnded) {
    // Only items with a barcode in use are chosen, so when one of them offers nothing later, its
    // end date is the reason.
    const QStringList items = Column(QStringLiteral(
        "SELECT cInvCode FROM InventoryBarCodeSet WHERE bAbandon = 0 GROUP BY cInvCode "
        "ORDER BY cInvCode LIMIT 2"));
    ASSERT_EQ(items.size(), 2);
    const QString endsToday = items[0], endsTomorrow = items[1];
    Db().Execute(QStringLiteral("UPDATE Inventory SET dEDate = ? WHERE cInvCode = ?"),
                 {DemoLoginDate().toString(Qt::ISODate), endsToday});
    Db().Execute(QStringLiteral("UPDATE Inventory SET dEDate = ? WHERE cInvCode = ?"),
                 {DemoLoginDate().addDays(1).toString(Qt::ISODate), endsTomorrow});
    // Taken after both updates, since the expected rows depend on the new end dates.
    const QStringList offered = Offered();
    // The item ending today had barcodes in use; the one ending tomorrow keeps them.
    EXPECT_TRUE(Offered({endsToday}).isEmpty());
    EXPECT_FALSE(Offered({endsTomorrow}).isEmpty());
    const QStringList retired =
        Column(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet WHERE bAbandon = 1"));
    // Without a retired barcode in the data, the check that none is shown would prove nothing.
    ASSERT_FALSE(retired.isEmpty());

    const BarCodeSets sets = Pick(QString(), [&](frmInventoryBarCodeList& w) {
        EXPECT_EQ(w.Caption, "条形码参照");
        EXPECT_EQ(w.Label1.Caption, "条 形 码 参 照");
        EXPECT_EQ(w.sgBarCodes.TextMatrix(0, kPickColumn), "选择");
        EXPECT_EQ(w.sgBarCodes.ColWidth(kPickColumn), 1000);
        EXPECT_EQ(w.columnSet->ColumnByIndex(kPickColumn)->name, "bSelected");
        EXPECT_EQ(w.sgBarCodes.TextMatrix(0, w.Col(kColBarCode)), "条形码");
        EXPECT_EQ(Shown(w), offered);
        for (const QString& b : Shown(w)) {
            EXPECT_FALSE(retired.contains(b)) << b.toStdString();
            EXPECT_NE(Cell(w, RowOf(w, b), kColInvCode), endsToday);
        }
        EXPECT_TRUE(Marked(w).isEmpty());
        ExpectButtons(w, {{"tlbReturn", true}});
        Click(w, 1);  // marked, but never returned
    });
    EXPECT_TRUE(sets.empty()) << "closed without returning";
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_P(PickMode, AHostFilterWithATopLevelOrStillLeavesOutRetiredBarcodes) {
    // The count covers barcodes in use only, so each item has at least two and keeps one after the
    // update below retires its lowest. If the lowest was retired already, the update changes
    // nothing and the item still has a retired one.
    const QStringList items = Column(QStringLiteral(
        "SELECT cInvCode FROM InventoryBarCodeSet WHERE bAbandon = 0 GROUP BY cInvCode "
        "HAVING COUNT(*) >= 2 ORDER BY cInvCode LIMIT 2"));
    ASSERT_EQ(items.size(), 2);
    // Each item keeps barcodes in use and has one retired.
    for (const QString& item : items)
        Db().Execute(QStringLiteral("UPDATE InventoryBarCodeSet SET bAbandon = 1 WHERE cBarCode = "
                                    "(SELECT MIN(cBarCode) FROM InventoryBarCodeSet WHERE "
                                    "cInvCode = ?)"),
                     {item});
    // AND binds tighter than OR. If the retired condition were simply appended, it would apply to
    // the second item alone and the first item's retired barcode would appear, so the host's
    // filter has to be bracketed.
    const QString filter = QStringLiteral(
                               "InventoryBarCodeSet.cInvCode='%1' or "
                               "InventoryBarCodeSet.cInvCode='%2'")
                               .arg(items[0], items[1]);
    const QStringList offered = Offered(items);
    // An empty expectation would also match a list that wrongly shows nothing.
    ASSERT_FALSE(offered.isEmpty());
    Pick(filter, [&](frmInventoryBarCodeList& w) {
        EXPECT_EQ(Shown(w), offered);
        Click(w, 1);
        // The refresh reads the rows again under the same condition but drops the mark just made.
        w.DispatchButton(QStringLiteral("tlbRefresh"));
        EXPECT_EQ(Shown(w), offered) << "the condition stays for every refresh";
        EXPECT_TRUE(Marked(w).isEmpty());
        // Checks the pick collection as well as the cell, since the two are kept separately and
        // could differ.
        EXPECT_FALSE(w.IsPicked(Cell(w, 1, kColBarCode)));

        // A search replaces the condition whole: the dialog's choice of retired ones holds.
        Click(w, 1);
        ui.OnShow<frmBarCodeFilter>([&](frmBarCodeFilter& f) {
            f.Option1.UserClick();  // retired only
            f.btnOk.UserClick();
        });
        PressKey(w, keys::F3);
        // The expected rows are the retired barcodes of every stock item, so the host's
        // restriction to two items must be gone too.
        EXPECT_EQ(Shown(w), Column(QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet "
                                                  "WHERE bAbandon = 1 ORDER BY cBarCode")));
        EXPECT_TRUE(Marked(w).isEmpty());
        EXPECT_EQ(w.picked.Count(), 0);
    });
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_P(PickMode, MarkedRowsComeBackInMarkingOrder) {
    QStringList marked;
    const BarCodeSets sets = Pick(QString(), [&](frmInventoryBarCodeList& w) {
        // Neither ascending nor descending, so a result gathered in row order, 2, 5, 9, would fail
        // the comparison.
        for (int row : {5, 2, 9}) {
            Click(w, row);
            EXPECT_EQ(Mark(w, row), "√");
            marked << Cell(w, row, kColBarCode);
        }
        Click(w, 7);  // twice: unmarked again
        Click(w, 7);
        EXPECT_EQ(Mark(w, 7), "");
        EXPECT_FALSE(w.IsPicked(Cell(w, 7, kColBarCode)));
        w.sgBarCodes.UserClick(4, w.Col(kColBarCode));  // not the check column
        EXPECT_EQ(Mark(w, 4), "");
        EXPECT_EQ(w.picked.Items(), marked);
        // Trailing blanks do not matter when a barcode is looked up among the picks.
        EXPECT_TRUE(w.IsPicked(marked[0] + "  "));
        w.DispatchButton(QStringLiteral("tlbReturn"));
        // The return button closes the window itself, so OnListShown sends no exit after the
        // script.
        EXPECT_FALSE(w.IsShown());
    });
    EXPECT_EQ(TextsOf(sets), marked);
    for (const auto& set : sets) {
        // The set's text is passed untrimmed, so a row is found only if the set holds the barcode
        // as the table stores it.
        auto rs = Db().Query(
            QStringLiteral("SELECT cInvCode FROM InventoryBarCodeSet WHERE cBarCode = ?"),
            {set->barCode});
        ASSERT_FALSE(rs->Eof()) << "the stored text: " << set->barCode.toStdString();
        EXPECT_EQ(set->Data->cInvCode, rs->Value(0).toString());
    }

    // A double click marks its row and returns at once.
    const BarCodeSets doubled = Pick(QString(), [&](frmInventoryBarCodeList& w) {
        Click(w, 3);
        // Made outside the check column, where a single click marks nothing. Row 3 is marked
        // already, so row 6 comes second in the result.
        w.sgBarCodes.UserDblClick(6, w.Col(kColInvName));
        marked = {Cell(w, 3, kColBarCode), Cell(w, 6, kColBarCode)};
    });
    EXPECT_EQ(TextsOf(doubled), marked);
}

TEST_P(PickMode, EditsDeletesAndUnsavedRowsTakeNoMarks) {
    // Takes one barcode that has usage, which the loops below step over. With no usage at all,
    // value(0) gives an empty text and no barcode is skipped.
    const QString used = Column(QStringLiteral("SELECT cBarCode FROM BarCodeUsage")).value(0);
    Pick(QString(), [&](frmInventoryBarCodeList& w) {
        auto& g = w.sgBarCodes;
        int row = 1;
        while (Cell(w, row, kColBarCode) == used) ++row;
        const QString edited = Cell(w, row, kColBarCode);
        Click(w, row);
        // The edit window is left without saving, so it is opening the barcode for editing that
        // takes the mark, not a change to it.
        ui.OnShow<frmInventoryBarCode>([](frmInventoryBarCode& e) {
            EXPECT_EQ(e.mode(), EditMode::Modify);
            e.DispatchButton(QStringLiteral("tlbExit"));
        });
        PressKey(w, keys::F8);
        EXPECT_FALSE(w.IsPicked(edited));
        EXPECT_TRUE(Marked(w).isEmpty());

        // Moves on so that the delete is tried on another barcode than the edit.
        ++row;
        while (Cell(w, row, kColBarCode) == used) ++row;
        const QString deleted = Cell(w, row, kColBarCode);
        Click(w, row);
        // A second mark on a row that is not deleted shows that the refresh clears the other marks
        // too.
        Click(w, row + 1);
        // Queued beforehand, because the question is asked while the Delete key is still being
        // handled.
        ui.Answer(MsgAnswer::Yes);
        // The click on row + 1 came last, so the current cell is put back on the row to be
        // deleted.
        g.UserMoveTo(row, w.Col(kColBarCode));
        w.SetFocus(g);  // the grid has the focus: the window passes the key on to it
        PressKey(w, keys::Delete);
        EXPECT_FALSE(w.IsPicked(deleted));
        EXPECT_EQ(w.picked.Count(), 0) << "the refresh after the delete clears every mark";

        // A row typed into the grid has no mark to give.
        PressKey(w, keys::F5);
        // lastRow is the new row, which has no stored barcode yet, so the click leaves both its
        // cell and the collection empty.
        Click(w, w.lastRow);
        EXPECT_EQ(Mark(w, w.lastRow), "");
        EXPECT_EQ(w.picked.Count(), 0);
        // Returning is disabled while the unsaved row is there.
        ExpectButtons(w, {{"tlbReturn", false}});
        // Takes the typed row away again, without a question: only one box is counted after the
        // window closes.
        PressKey(w, keys::Delete);
    });
    ASSERT_EQ(ui.Boxes().size(), 1u);  // the delete's question
}

TEST_P(PickMode, ABarcodeDeletedElsewhereAfterMarkingRefusesTheReturnAndLeavesWhatCameBefore) {
    QString first, gone;
    const BarCodeSets sets = Pick(QString(), [&](frmInventoryBarCodeList& w) {
        for (int row : {1, 2, 3}) Click(w, row);
        first = Cell(w, 1, kColBarCode);
        gone = Cell(w, 2, kColBarCode);
        // Deleted over another connection, so the open list is not told and still shows the row
        // with its mark.
        auto other = OpenSecondConnection();
        // The grid's text is trimmed, so the stored one is trimmed in the comparison as well.
        other->Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet WHERE trim(cBarCode) = ?"),
                       {gone});
        w.DispatchButton(QStringLiteral("tlbReturn"));
        // The refused return leaves the window open; OnListShown closes it afterwards with the
        // exit button.
        EXPECT_TRUE(w.IsShown());
        ASSERT_EQ(ui.Boxes().size(), 1u);
        EXPECT_EQ(ui.Boxes()[0].text, "条形码'" + gone + "'不存在");
        EXPECT_EQ(ui.Boxes()[0].title, "条码管理");
        EXPECT_EQ(ui.Boxes()[0].buttons, MsgButtons::Ok);
    });
    // The picks are taken in marking order up to the missing one: row 1 is kept, row 2 fails, and
    // row 3 is not reached although it still exists. Leaving by the exit button does not empty the
    // collection.
    EXPECT_EQ(TextsOf(sets), QStringList{first});
}

TEST_P(PickMode, EditingAMarkedBarcodeThatIsGoneUnmarksItsCheckCellToo) {
    Pick(QString(), [&](frmInventoryBarCodeList& w) {
        const int row = 2;
        Click(w, row);
        const QString gone = Cell(w, row, kColBarCode);
        ASSERT_EQ(Mark(w, row), "√");
        auto other = OpenSecondConnection();
        other->Execute(QStringLiteral("DELETE FROM InventoryBarCodeSet WHERE trim(cBarCode) = ?"),
                       {gone});
        // No edit window is scripted here, as the missing barcode is reported before one would
        // open.
        PressKey(w, keys::F8);
        ASSERT_EQ(ui.Boxes().size(), 1u);
        // This text begins with 条码, while the refused return says 条形码, so the two messages are not
        // interchangeable.
        EXPECT_EQ(ui.Boxes()[0].text, "条码'" + gone + "'不存在");
        EXPECT_FALSE(w.IsPicked(gone));
        EXPECT_EQ(Mark(w, row), "") << "the check cell follows the pick";
        // The return button stays enabled even with no row marked.
        ExpectButtons(w, {{"tlbReturn", true}});
    });
}

TESSARIN_INSTANTIATE_BACKENDS(PickMode);

}  // namespace tessarin::test
