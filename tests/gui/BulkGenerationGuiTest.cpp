// 批量生成 in the real entry window: the count typed into Qt's input dialog, the progress dialog
// cancelled with its button, and the notice of what was kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "barcodes/frmInventoryBarCode.h"
#include "common/Ui.h"
#include "db/Connection.h"
#include "gui/FormView.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/OwnRules.h"

namespace tessarin::test {
namespace {

// Types the stock code into 存货编码 with Enter; answers 批量生成 once it may be pressed, or
// null.
QWidget* TypeStockCode(gui::FormView& view, const QString& stockCode) {
    auto* code = qobject_cast<QLineEdit*>(view.findChild<QWidget*>(QStringLiteral("headItems_0")));
    if (code == nullptr) return nullptr;
    QTest::mouseClick(code, Qt::LeftButton);
    TypeText(code, stockCode);
    QTest::keyClick(code, Qt::Key_Return);
    QWidget* batch = VisibleButton(&view, "tlbBatch");
    if (batch == nullptr || !WaitUntil([&] { return batch->isEnabled(); })) return nullptr;
    return batch;
}

void ShowEntryWindow(clsTessarin& component, DemoSession& session) {
    frmInventoryBarCode window(component.Context());
    window.InitForm(session.Login(), EditMode::New);
    window.ShowModal();
    window.ExitForm();
}

class BulkGenerationGui : public ::testing::Test {
protected:
    void SetUp() override {
        stockCode = AssignOwnRuleToFreeItem(
            session,
            {QStringLiteral("GUIB1"), QStringLiteral("批量规则"), {{1, 6, {}}, {23, 6, {}}}});
        ASSERT_FALSE(stockCode.isEmpty());
    }

    int Stored() {
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT count(*) FROM InventoryBarCodeSet WHERE cRuleId = 'GUIB1'"));
        return rs->Value(0).toInt();
    }

    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
    QString stockCode;
};

TEST_F(BulkGenerationGui, TheCountIsTypedAndACancelKeepsWhatWasStoredAndSaysHowMany) {
    QString notice;
    bool cancelled = false;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        QWidget* batch = TypeStockCode(view, stockCode);
        ASSERT_NE(batch, nullptr);

        WhenShown(QStringLiteral("AskTextDialog"), [&](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->labelText(), QStringLiteral("要生成的条码数量（1到100000）："));
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            field->selectAll();
            TypeText(field, QStringLiteral("100000"));
            // The progress of work that may be stopped shows at once: its 取消 stops it.
            WhenShown(QStringLiteral("WorkProgress"), [&](QWidget* p) {
                auto* progress = qobject_cast<QProgressDialog*>(p);
                ASSERT_NE(progress, nullptr);
                for (auto* button : progress->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("取消")) {
                        cancelled = true;
                        button->click();
                    }
                AnswerBox(QStringLiteral("确定"), &notice);
            });
            QTest::keyClick(field, Qt::Key_Return);
        });
        QTest::mouseClick(batch, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !notice.isEmpty(); }));
        AnswerBox(QStringLiteral("否"));  // the barcode shown is not saved
        QTest::keyClick(&view, Qt::Key_F4, Qt::ControlModifier);
    });
    ShowEntryWindow(component, session);
    EXPECT_TRUE(cancelled);
    const int stored = Stored();
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 100000);
    EXPECT_EQ(stored % 1000, 0);
    EXPECT_EQ(notice, QStringLiteral("已取消：已生成并保存%1个条码，其余%2个没有生成。")
                          .arg(stored)
                          .arg(100000 - stored));
}

// A rule whose barcode holds a production date makes no barcodes in bulk while the date is
// blank: the window says which value is missing, as its save does, and asks no count.
TEST(BulkGenerationBlankValue, ABlankProductionDateIsRefusedBeforeTheCountAndNothingIsStored) {
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session;
    const QString stockCode = AssignOwnRuleToFreeItem(
        session, {QStringLiteral("GUIB2"),
                  QStringLiteral("批量日期规则"),
                  {{1, 6, {}}, {8, 8, QStringLiteral("yyyymmdd")}, {23, 5, {}}}});
    ASSERT_FALSE(stockCode.isEmpty());
    QString refusal;
    bool countAsked = false;
    WhenFormShown(QStringLiteral("frmInventoryBarCode"), [&](gui::FormView& view) {
        QWidget* batch = TypeStockCode(view, stockCode);
        ASSERT_NE(batch, nullptr);
        WhenShown(QStringLiteral("AskTextDialog"), [&](QWidget* w) {
            countAsked = true;
            w->close();
        });
        AnswerBox(QStringLiteral("确定"), &refusal);
        QTest::mouseClick(batch, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !refusal.isEmpty() || countAsked; }));
        AnswerBox(QStringLiteral("否"));  // the barcode shown is not saved
        QTest::keyClick(&view, Qt::Key_F4, Qt::ControlModifier);
    });
    ShowEntryWindow(component, session);
    EXPECT_FALSE(countAsked);
    EXPECT_EQ(refusal, QStringLiteral("生产日期不能为空"));
    auto rs = session.Connection().Query(
        QStringLiteral("SELECT count(*) FROM InventoryBarCodeSet WHERE cRuleId = 'GUIB2'"));
    EXPECT_EQ(rs->Value(0).toInt(), 0);
}

}  // namespace
}  // namespace tessarin::test
