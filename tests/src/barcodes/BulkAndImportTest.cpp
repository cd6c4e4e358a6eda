// Many barcodes at once: "批量生成" in the entry window and "导入" in the barcode list, as a
// user works them, on both backends.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "EntryTestSupport.h"
#include "ListWindowScript.h"
#include "barcodes/frmInventoryBarCode.h"
#include "barcodes/frmInventoryBarCodeList.h"
#include "core/Keys.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"
#include "support/WindowExpect.h"

namespace tessarin::test {

namespace {
// The same id goes to CreateRule and to Assign in SetUp, so the item assigned there resolves to
// the rule made just before it.
const QString kSerialRule = QStringLiteral("RB5");
}

class BulkAndImport : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the lines
        // below would use a rule component that was never initialised.
        if (IsSkipped() || HasFailure()) return;
        // Six characters of stock code and five of serial, which is the shape Serial() builds; the
        // two have to change together.
        CreateRule(kSerialRule, QStringLiteral("五位流水号"), {{1, 6, u""}, {23, 5, u""}});
        // The base fixture leaves this item without a rule, so the rule given here is the only one
        // the fixtures assign to it.
        Assign(kSerialRule, unassigned);
    }

    // Opens the entry window in mode 1 with the stock item taken; the script acts in it.
    void InEntryWindow(const std::function<void(frmInventoryBarCode&)>& script) {
        frmInventoryBarCode w(component_->Context());
        w.InitForm(Login(), EditMode::New);
        // The script has to be registered before ShowModal, which runs it while the window is up.
        ui.OnShow<frmInventoryBarCode>([&](frmInventoryBarCode& shown) {
            // A failed ASSERT leaves only this lambda, so the script and the Unload below are then
            // skipped.
            ASSERT_TRUE(shown.headItems.UserType(0, unassigned));
            shown.headItems.UserKeyDown(0, keys::Enter);
            script(shown);
            // Clears the change mark so the window closes with nothing pending. The bulk test
            // compares the full list of boxes, so one more box on closing would fail it.
            shown.composer.changed = false;
            shown.Unload();
        });
        w.ShowModal();
        w.ExitForm();
    }

    // Serial(7) is the item code followed by 00007. The zero padding makes text order equal number
    // order, which the checks on the sorted StoredBarCodes list rely on.
    QString Serial(int n) const {
        return unassigned + QStringLiteral("%1").arg(n, 5, 10, QChar(u'0'));
    }
};
TESSARIN_INSTANTIATE_BACKENDS(BulkAndImport);

TEST_P(BulkAndImport, BulkGenerationStoresConsecutiveSerialsAndACancelKeepsWhatWasStored) {
    InEntryWindow([&](frmInventoryBarCode& w) {
        EXPECT_TRUE(w.Toolbar1.Button("tlbBatch").Enabled);
        // Not a number, then cancelled: nothing is made.
        ui.AnswerText(QStringLiteral("两千"));
        w.DispatchButton(QStringLiteral("tlbBatch"));
        // An empty optional stands for a cancelled prompt. It adds no message box: the list
        // checked below holds only the rejected number and the final summary.
        ui.AnswerText(std::nullopt);
        w.DispatchButton(QStringLiteral("tlbBatch"));
        EXPECT_EQ(BarCodeCount(), 0);
        // 2500 barcodes; the user cancels when the second thousand is reported.
        ui.AnswerText(QStringLiteral("2500"));
        // The second progress report comes at 2000 stored barcodes, so cancelling there leaves
        // 2500 - 2000 = 500 not generated.
        ui.CancelProgressAt(2);
        w.DispatchButton(QStringLiteral("tlbBatch"));
    });
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{QStringLiteral("条码数量'两千'必须是1到100000之间的整数"),
                           QStringLiteral("已取消：已生成并保存2000个条码，其余500个没有生成。")}));
    // Three button presses and three prompts: a rejected number ends the command instead of asking
    // again.
    EXPECT_EQ(ui.TextsAsked().size(), 3);
    const QStringList stored = StoredBarCodes(unassigned);
    // Has to be an ASSERT, because front() and back() on an empty list are undefined.
    ASSERT_EQ(stored.size(), 2000);
    EXPECT_EQ(stored.front(), Serial(1));
    EXPECT_EQ(stored.back(), Serial(2000));
    // Of the three presses, just the one that got a valid number is expected to begin and end
    // work.
    EXPECT_EQ(ui.WorkEnded(), 1);
}

TEST_P(BulkAndImport, TheListImportsAFileAfterItsCheckWhenTheUserAgrees) {
    const QString path = Folder() + QStringLiteral("/条码.csv");
    {
        // The inner scope destroys the QFile, which flushes and closes it before the import opens
        // the same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A header and three rows, all naming the same item: two match its rule and ZZ does not,
        // giving the counts 2 and 1 expected below.
        f.write(QStringLiteral("条形码,存货编码\r\n%1,%2\r\n%3,%2\r\nZZ,%2\r\n")
                    .arg(Serial(7), unassigned, Serial(8))
                    .toUtf8());
    }
    OnListShown(ui, [&](frmInventoryBarCodeList& w) {
        EXPECT_TRUE(w.Toolbar1.Button("tlbImport").Enabled);
        // Declined after the check: nothing is stored.
        ui.AnswerFile(path);
        ui.Answer(MsgAnswer::No);
        w.DispatchButton(QStringLiteral("tlbImport"));
        EXPECT_EQ(BarCodeCount(), 0);
        ui.AnswerFile(path);
        ui.Answer(MsgAnswer::Yes);
        w.DispatchButton(QStringLiteral("tlbImport"));
        EXPECT_EQ(w.sgBarCodes.Rows(), 3) << "the list shows what was imported";
    });
    component_->ShowBarCodeManageWindow(Login());
    // The report lies beside the imported file and takes its base name, here 条码.
    const QString report = QFileInfo(path).dir().filePath(QStringLiteral("条码-错误报告.xlsx"));
    const QString found =
        QStringLiteral("共3行：可以导入2个条码，已经存在0个，有错误1行。错误报告：") +
        QDir::toNativeSeparators(report) +
        QStringLiteral("\n\n是否导入可以导入的2个条码？选“否”不导入任何条码。");
    // The check text appears twice with equal counts because declining stored nothing: the second
    // run again finds 2 importable and 0 existing.
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{found, found,
                           QStringLiteral("已导入2个条码，已经存在0个，有错误未导入1行。")}));
    EXPECT_TRUE(QFileInfo(report).isFile());
    EXPECT_EQ(StoredBarCodes(unassigned), (QStringList{Serial(7), Serial(8)}));
}

TEST_P(BulkAndImport, WithoutTheEditRightImportIsNotOfferedAndRefused) {
    auto& viewer = LoginAs(db::demo::kUserViewer);
    OnListShown(ui, [&](frmInventoryBarCodeList& w) {
        EXPECT_FALSE(w.Toolbar1.Button("tlbImport").Enabled);
        // Dispatching goes ahead although the button is disabled, so this proves that the command
        // itself checks the right.
        w.DispatchButton(QStringLiteral("tlbImport"));  // refused before a file is asked for
    });
    component_->ShowBarCodeManageWindow(viewer);
    EXPECT_EQ(ui.BoxTexts(), QStringList{QStringLiteral("您没有导入条码的权限.")});
}

}  // namespace tessarin::test
