// The barcode entry window in a real window: a barcode generated with keys and the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "barcodes/frmInventoryBarCode.h"
#include "common/Ui.h"
#include "db/Connection.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/MergedHeaderView.h"
#include "gui/QtPrintControl.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/Backends.h"
#include "support/QtPrinters.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/OwnRules.h"

namespace tessarin::test {
namespace {

// Enters one barcode row by hand and follows it into the grid, the database and the printed page.
// SetUp first creates a rule with six segments and assigns it to a stock item without a rule of
// its own, so the window has to build its columns from exactly that rule. The handler registered
// before ShowModal types the stock code, waits for the columns, fills the input cells, then saves,
// prints and closes. Its findings are compared after the window has ended, where the serial number
// shows the difference between the previewed and the stored barcode.
constexpr int kDataRow = 2;
// The rule's input columns, then its segment columns.
enum Column { kVendor = 1, kBatch, kPrice, kMadeDate, kFirstSegment };

// A stock item without a rule of its own gets the rule GUIE1 (stock code, vendor, batch, price,
// production date, serial); answers its code.
QString AssignEntryRule(DemoSession& session) {
    return AssignOwnRuleToFreeItem(session, {QStringLiteral("GUIE1"),
                                             QStringLiteral("界面生成规则"),
                                             {{1, 6, {}},
                                              {2, 4, {}},
                                              {5, 6, {}},
                                              {7, 6, QStringLiteral("2")},
                                              {8, 8, QStringLiteral("yyyymmdd")},
                                              {23, 3, {}}}});
}

// Types the stock code into 存货编码 and presses Enter; answers the box, or null.
QLineEdit* TypeStockCode(gui::FormView& view, const QString& stockCode) {
    auto* code = qobject_cast<QLineEdit*>(view.findChild<QWidget*>(QStringLiteral("headItems_0")));
    if (code == nullptr) return nullptr;
    QTest::mouseClick(code, Qt::LeftButton);
    TypeText(code, stockCode);
    QTest::keyClick(code, Qt::Key_Return);
    return code;
}

// Ctrl+F4 with 否 to the question whether to save the barcode shown.
void CloseWithoutSaving(gui::FormView& view) {
    AnswerBox(QStringLiteral("否"));
    QTest::keyClick(&view, Qt::Key_F4, Qt::ControlModifier);
}

void ShowNewEntryWindow(clsTessarin& component, DemoSession& session) {
    frmInventoryBarCode window(component.Context());
    window.InitForm(session.Login(), EditMode::New);
    window.ShowModal();
    window.ExitForm();
}

class EntryWindowGui : public ::testing::Test {
protected:
    void SetUp() override { stockCode = AssignEntryRule(session); }

    QLineEdit* TypeStockCode(gui::FormView& view) const {
        return tessarin::test::TypeStockCode(view, stockCode);
    }

    // Types into the current cell of the grid and presses Enter, which goes on to the next.
    static void TypeIntoCell(gui::GridView* grid, const QString& text) {
        TypeText(grid, text);
        // Enter goes to whichever widget has the focus now, since typing can move it from the grid
        // into a cell's editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
    QString stockCode;
};

TEST_F(EntryWindowGui, GeneratesABarcodeWithKeysAndTheMouse) {
    int bandWidth = 0;
    int segmentsWidth = 0;
    QString shownBarCode;
    QString savedSign, wholeLine;
    QString pdf;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        ASSERT_NE(TypeStockCode(view), nullptr);

        gui::GridView* grid = view.GridOf(QStringLiteral("sgBarCode"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return grid->Model().Cols() == kFirstSegment + 6; }));
        EXPECT_TRUE(WaitUntil([&] { return grid->hasFocus(); })) << "Enter goes on to the grid";
        ClickCell(grid, kDataRow, kVendor);
        TypeIntoCell(grid, QStringLiteral("0003"));
        TypeIntoCell(grid, QStringLiteral("B7"));
        TypeIntoCell(grid, QStringLiteral("12.5"));
        TypeIntoCell(grid, QStringLiteral("2024/6/1"));
        EXPECT_EQ(grid->Model().TextMatrix(kDataRow, kMadeDate), "2024-06-01");
        shownBarCode.clear();
        for (int c = kFirstSegment; c < grid->Model().Cols(); ++c)
            shownBarCode += grid->Model().TextMatrix(kDataRow, c);

        // The band over the segment columns is drawn as one header cell.
        auto* header = qobject_cast<gui::MergedHeaderView*>(grid->horizontalHeader());
        ASSERT_NE(header, nullptr);
        bandWidth = header->BlockRect(0, kFirstSegment + 2).width();
        for (int c = kFirstSegment; c < grid->Model().Cols(); ++c)
            segmentsWidth += header->sectionSize(c - 1);
        Screenshot(&view, QStringLiteral("frmInventoryBarCode"));
        if (auto* line = view.findChild<QLabel*>(QStringLiteral("lblStatus")))
            wholeLine = line->isVisible() ? line->text() : QString();

        QTest::keyClick(grid, Qt::Key_F6);  // 保存
        auto* status = view.findChild<QLabel*>(QStringLiteral("lblStatus"));
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return !status->text().isEmpty(); }));
        if (status->isVisible()) savedSign = status->text();
        QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);  // 打印, headless into a PDF
        pdf = gui::QtPrintControl::LastOutputFile();
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    frmInventoryBarCode window(component.Context());
    window.InitForm(session.Login(), EditMode::New);
    window.ShowModal();
    window.ExitForm();

    EXPECT_GT(bandWidth, 0);
    EXPECT_EQ(bandWidth, segmentsWidth);
    const QString expected = stockCode +
                             "0003"
                             "    B7"
                             "001250"
                             "20240601"
                             "000";
    EXPECT_EQ(shownBarCode, expected);
    EXPECT_EQ(wholeLine, QStringLiteral("条形码：") + expected);
    auto rs = session.Connection().Query(
        QStringLiteral("SELECT cBarCode, cBatch, dMDate FROM InventoryBarCodeSet WHERE cInvCode = "
                       "? AND cRuleId = 'GUIE1'"),
        {stockCode});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(0).toString(), stockCode +
                                           "0003"
                                           "    B7"
                                           "001250"
                                           "20240601"
                                           "001");
    EXPECT_EQ(rs->Value(1).toString(), "B7");
    EXPECT_EQ(rs->Value(2).toString(), "2024-06-01");
    EXPECT_EQ(savedSign, QStringLiteral("已保存条形码'%1'").arg(rs->Value(0).toString()));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());

    // The printed page: the stock item, the rule, the values and the full barcode (whose
    // cell the print layout may shorten).
    ASSERT_FALSE(pdf.isEmpty());
    KeepBeside(pdf, QStringLiteral("frmInventoryBarCode.pdf"));
    const QString printed = PdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("存货编码：") + stockCode, QStringLiteral("界面生成规则"),
          QStringLiteral("条形码"), QStringLiteral("B7"), QString(stockCode + "0003B7")})
        EXPECT_TRUE(printed.contains(expected))
            << expected.toStdString() << " in " << printed.toStdString();
}

// Enter in 存货编码 goes on to the barcode's first value: what is typed next, or scanned, is
// entered there without a click.
TEST_F(EntryWindowGui, TypingAfterEnterInTheStockCodeGoesIntoTheFirstValue) {
    QString vendor;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        ASSERT_NE(TypeStockCode(view), nullptr);
        gui::GridView* grid = view.GridOf(QStringLiteral("sgBarCode"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return grid->Model().Cols() == kFirstSegment + 6; }));
        ASSERT_TRUE(WaitUntil([&] { return grid->hasFocus(); }));
        TypeIntoCell(grid, QStringLiteral("0003"));
        vendor = grid->Model().TextMatrix(kDataRow, kVendor);
        CloseWithoutSaving(view);
    });
    ShowNewEntryWindow(component, session);
    EXPECT_EQ(vendor, QStringLiteral("0003"));
}

// A segment typed by hand is part of the barcode: the line under the grid shows it at once,
// and a value typed afterwards keeps it.
TEST(EntryWindowSegment, ATypedSegmentIsShownAndKeptWhenAValueChangesAfterIt) {
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
    const QString stockCode =
        AssignOwnRuleToFreeItem(session, {QStringLiteral("GUIE2"),
                                          QStringLiteral("手工段规则"),
                                          {{5, 4, {}}, {12, 4, {}}, {23, 3, {}}}});
    ASSERT_FALSE(stockCode.isEmpty());
    constexpr int kBatchValue = 1, kManualSegment = 3;
    QString lineAfterSegment, segmentAfterValue, lineAfterValue;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        ASSERT_NE(TypeStockCode(view, stockCode), nullptr);
        gui::GridView* grid = view.GridOf(QStringLiteral("sgBarCode"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return grid->Model().Cols() == 5; }));
        auto* line = view.findChild<QLabel*>(QStringLiteral("lblStatus"));
        ASSERT_NE(line, nullptr);
        ClickCell(grid, kDataRow, kManualSegment);
        TypeText(grid, QStringLiteral("M123"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        lineAfterSegment = line->text();
        ClickCell(grid, kDataRow, kBatchValue);
        TypeText(grid, QStringLiteral("B9"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        segmentAfterValue = grid->Model().TextMatrix(kDataRow, kManualSegment);
        lineAfterValue = line->text();
        CloseWithoutSaving(view);
    });
    ShowNewEntryWindow(component, session);
    EXPECT_EQ(lineAfterSegment, QStringLiteral("条形码：    M123000"));
    EXPECT_EQ(segmentAfterValue, QStringLiteral("M123"));
    EXPECT_EQ(lineAfterValue, QStringLiteral("条形码：  B9M123000"));
}

// 放弃 drops the stock item and its barcode: the line under the grid no longer names a barcode
// that nothing will store.
TEST_F(EntryWindowGui, CancellingEmptiesTheLineThatShowsTheBarcode) {
    QString before, after;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        QLineEdit* code = TypeStockCode(view);
        ASSERT_NE(code, nullptr);
        auto* line = view.findChild<QLabel*>(QStringLiteral("lblStatus"));
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return line->text().contains(stockCode); }));
        before = line->text();
        QWidget* cancel = VisibleButton(&view, "tlbCancel");
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return code->text().isEmpty(); }));
        after = line->text();
        QTest::keyClick(&view, Qt::Key_F4, Qt::ControlModifier);
    });
    frmInventoryBarCode window(component.Context());
    window.InitForm(session.Login(), EditMode::New);
    window.ShowModal();
    window.ExitForm();
    EXPECT_TRUE(before.startsWith(QStringLiteral("条形码："))) << before.toStdString();
    EXPECT_EQ(after, QString());
}

// A stock code that names no item, left with a key: the refusal shows once, the focus comes
// back to the box with the text still there, and the user can still close the window or type
// a code that is right and go on.
struct Leaving {
    const char* key;     // the key that leaves the box
    bool typeRightCode;  // then: correct the code and go on; else close the window
};

void PrintTo(const Leaving& l, std::ostream* os) {
    *os << l.key << (l.typeRightCode ? " then the right code" : " then close");
}

class EntryWindowStockCode : public EntryWindowGui,
                             public ::testing::WithParamInterface<Leaving> {};

TEST_P(EntryWindowStockCode, AWrongCodeIsRefusedOnceAndNeverTrapsTheUser) {
    constexpr int kMostBoxes = 4;  // beyond these the user is trapped: the test lets go
    const QString refusal = QStringLiteral("存货'888888'不存在或者没有权限.");
    frmInventoryBarCode window(component.Context());
    BoxWatch boxes([&](QWidget* box) {
        if (boxes.Texts().size() < kMostBoxes) {
            // As the user answers: 确定 with Enter, the closing question with a click on 否.
            for (QAbstractButton* b : qobject_cast<QMessageBox*>(box)->buttons())
                if (b->text() == QStringLiteral("否")) return ClickOnScreen(b);
            return PressOnScreen({QStringLiteral("Return")});
        }
        window.headItems.Validate = nullptr;
        qobject_cast<QDialog*>(box)->done(0);
    });
    bool closed = false;
    QString shownName;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        auto* code =
            qobject_cast<QLineEdit*>(view.findChild<QWidget*>(QStringLiteral("headItems_0")));
        auto* name =
            qobject_cast<QLineEdit*>(view.findChild<QWidget*>(QStringLiteral("headItems_1")));
        ASSERT_NE(code, nullptr);
        ClickOnScreen(code);
        ASSERT_TRUE(WaitUntil([&] { return code->hasFocus(); }));
        TypeOnScreen(QStringLiteral("888888"));
        PressOnScreen({QString::fromLatin1(GetParam().key)});
        ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts().isEmpty(); }));
        // The keys that follow the answer reach the stock code box, not a further refusal.
        PressOnScreen({QStringLiteral("End"), QStringLiteral("BackSpace")});
        EXPECT_TRUE(WaitUntil([&] { return code->text() == QStringLiteral("88888"); }))
            << code->text().toStdString();
        EXPECT_EQ(view.focusWidget(), code);
        if (GetParam().typeRightCode) {
            PressOnScreen({QStringLiteral("ctrl+a")});
            TypeOnScreen(stockCode);
            PressOnScreen({QStringLiteral("Tab")});
            EXPECT_TRUE(WaitUntil([&] { return !name->text().isEmpty(); }));
            shownName = name->text();
        }
        PressOnScreen({QStringLiteral("ctrl+F4")});
        closed = WaitUntil([&] { return !view.isVisible(); });
        if (!closed) {
            window.headItems.Validate = nullptr;
            view.Model().Unload();
        }
    });
    window.InitForm(session.Login(), EditMode::New);
    window.ShowModal();
    window.ExitForm();

    EXPECT_TRUE(closed) << "the window could not be closed";
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_EQ(boxes.Texts().first(), refusal);
    EXPECT_EQ(boxes.Texts().count(refusal), 1) << ::testing::PrintToString(boxes.Texts());
    if (GetParam().typeRightCode) EXPECT_FALSE(shownName.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, EntryWindowStockCode,
                         ::testing::Values(Leaving{"Tab", false}, Leaving{"Return", false},
                                           Leaving{"Tab", true}),
                         [](const auto& info) {
                             return std::string(info.param.key) +
                                    (info.param.typeRightCode ? "ThenRightCode" : "ThenClose");
                         });

// Saving on both backends with the keys from outside: a price and a date left blank are each
// refused by name, nothing stored; once they are typed, Enter on the closing question (whose
// default is 是) stores the barcode once and closes the window.
class EntryWindowSaveGui : public ::testing::TestWithParam<TestBackend> {
protected:
    void SetUp() override { stockCode = AssignEntryRule(session); }
    int Stored() {
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT COUNT(*) FROM InventoryBarCodeSet WHERE cRuleId = 'GUIE1'"));
        return rs->Value(0).toInt();
    }
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session{GetParam()};
    QString stockCode;
};
TESSARIN_INSTANTIATE_BACKENDS(EntryWindowSaveGui);

TEST_P(EntryWindowSaveGui, BlankValuesAreRefusedByNameAndEnterOnTheQuestionStoresOnce) {
    BoxWatch boxes([](QWidget*) { PressOnScreen({QStringLiteral("Return")}); });
    int storedWhileBlank = -1;
    bool closed = false;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        QWidget* code = view.findChild<QWidget*>(QStringLiteral("headItems_0"));
        ClickOnScreen(code);
        ASSERT_TRUE(WaitUntil([&] { return code->hasFocus(); }));
        TypeOnScreen(stockCode);
        PressOnScreen({QStringLiteral("Return")});
        gui::GridView* grid = view.GridOf(QStringLiteral("sgBarCode"));
        ASSERT_TRUE(WaitUntil([&] { return grid->Model().Cols() == kFirstSegment + 6; }));
        ClickCell(grid, kDataRow, kVendor);
        TypeOnScreen(QStringLiteral("0003"));
        PressOnScreen({QStringLiteral("Return")});
        TypeOnScreen(QStringLiteral("B7"));
        PressOnScreen({QStringLiteral("Return"), QStringLiteral("F6")});
        EXPECT_TRUE(WaitUntil([&] { return boxes.Texts().size() == 1; }));
        ClickCell(grid, kDataRow, kPrice);
        TypeOnScreen(QStringLiteral("12.5"));
        PressOnScreen({QStringLiteral("Return"), QStringLiteral("F6")});
        EXPECT_TRUE(WaitUntil([&] { return boxes.Texts().size() == 2; }));
        storedWhileBlank = Stored();
        ClickCell(grid, kDataRow, kMadeDate);
        TypeOnScreen(QStringLiteral("2024/6/1"));
        PressOnScreen({QStringLiteral("Return")});
        EXPECT_TRUE(WaitUntil(
            [&] { return grid->Model().TextMatrix(kDataRow, kMadeDate) == "2024-06-01"; }));
        PressOnScreen({QStringLiteral("ctrl+F4")});
        closed = WaitUntil([&] { return !view.isVisible(); });
        if (!closed) view.Model().Unload();
    });
    frmInventoryBarCode window(component.Context());
    window.InitForm(session.Login(), EditMode::New);
    window.ShowModal();
    window.ExitForm();

    EXPECT_TRUE(closed);
    EXPECT_EQ(storedWhileBlank, 0);
    EXPECT_EQ(boxes.Texts(),
              (QStringList{QStringLiteral("单价不能为空"), QStringLiteral("生产日期不能为空"),
                           QStringLiteral("条形码设置已经修改，是否需要保存？")}));
    EXPECT_EQ(Stored(), 1);
    auto rs = session.Connection().Query(QStringLiteral(
        "SELECT dMDate, fUnitCost FROM InventoryBarCodeSet WHERE cRuleId = 'GUIE1'"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(0).toString(), "2024-06-01");
}

}  // namespace
}  // namespace tessarin::test
