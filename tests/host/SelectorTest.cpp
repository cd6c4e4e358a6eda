/*
 * Checks the host's reference selector, which runs a query, shows the rows through a Ui as a pick
 * list and keeps the row chosen. A selector is initialised with the account, prepared, set up by
 * kind or by SQL, and then shown; the selection is read last. ScriptedUi stands in for the user:
 * the answer is set before Show, and the lists shown are kept for checking. A separate test reads
 * the toolbar pictures and needs no database.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "host/StandInImageLibrary.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"

namespace tessarin::test {
namespace {

class SelectorTest : public DemoAccountTest {
protected:
    SelectorTest() {
        // Turns a failure reported by the scripted Ui into a failure of the running test, without
        // stopping it.
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    ScriptedUi ui;
    std::unique_ptr<ReferenceSelector> NewSelector() {
        auto s = Login().NewReferenceSelector();
        s->InitSelector(Login().AccountInfo());
        EXPECT_TRUE(s->Prepare(1, 0));
        return s;
    }
};

TEST_P(SelectorTest, EachKindRunsTheHostsListWithTheCondition) {
    const struct {
        QString kind;
        QString condition;
        int rows;
        QString firstCaption;
    } cases[] = {
        {"inventoryclass", "cInvCCode like '03%' or cInvCName like '%原材料%'", 4, "存货分类编码"},
        {"vendor", "cVenCode like '000%' or cVenName like '%钢%'", 9, "供应商编码"},
        {"warehouse", "", 5, "仓库编码"},
        {"position", "cWhCode = '01'", 6, "货位编码"},
        {"computationunit",
         "cGroupCode = '02' and (cComunitCode like '02%' or cComunitName like '%克%')", 3,
         "计量单位编码"},
    };
    for (const auto& c : cases) {
        auto s = NewSelector();
        ASSERT_TRUE(s->SetupByKind(c.kind, c.condition));
        ui.AnswerPickNone();
        s->Show(ui);
        ASSERT_FALSE(ui.PickLists().empty()) << c.kind.toStdString();
        // ui lives through the whole loop and collects the lists of earlier cases, so the current
        // one is the last.
        const PickList& shown = ui.PickLists().back();
        EXPECT_EQ(int(shown.rows.size()), c.rows) << c.kind.toStdString();
        EXPECT_EQ(shown.captions.value(0), c.firstCaption);
        EXPECT_EQ(s->Selection(), nullptr);
    }
}

TEST_P(SelectorTest, TheChosenRowIsGivenWithItsFieldsReadByName) {
    auto s = NewSelector();
    ASSERT_TRUE(
        s->SetupBySql("select cValue, cAlias, cBarCode from UserDefine where cID = '1' "
                      "order by cBarCode",
                      "颜色, 别名,条码"));
    // Rows count from 0, so 1 is the second row in cBarCode order, the one with 02.
    ui.AnswerPickRow(1);
    s->Show(ui);
    ASSERT_EQ(ui.PickLists().size(), 1u);
    // The captions are given as one text split at commas, with blanks around them dropped: " 别名"
    // arrives as 别名.
    EXPECT_EQ(ui.PickLists()[0].captions, QStringList({"颜色", "别名", "条码"}));
    EXPECT_EQ(ui.PickLists()[0].rows.at(1), QStringList({"蓝色", "颜色2", "02"}));
    ASSERT_NE(s->Selection(), nullptr);
    // The query names the column cValue; reading it as CVALUE shows that case does not matter.
    EXPECT_EQ(s->Selection()->Field("CVALUE").toString(), "蓝色");
    EXPECT_EQ(s->Selection()->Field("cBarCode").toString(), "02");
}

TEST_P(SelectorTest, ASecondStatementAWriteOrAnUnknownKindIsRefused) {
    auto s = NewSelector();
    EXPECT_THROW(s->SetupBySql("select cInvCode from Inventory; delete from Inventory", "编码"),
                 ComponentError);
    EXPECT_THROW(s->SetupBySql("delete from Inventory", "编码"), ComponentError);
    // The condition becomes part of the host's own query, so this one tries to close a bracket
    // there and start a second statement.
    EXPECT_THROW(s->SetupByKind("vendor", "1=1); delete from Vendor; --"), ComponentError);
    EXPECT_THROW(s->SetupByKind("customer", ""), ComponentError);
    // The refused setups above must leave nothing behind that Show could run.
    EXPECT_THROW(s->Show(ui), ComponentError);  // nothing set up
    EXPECT_EQ(CountRows(Db(), "select cInvCode from Inventory"), 300);
    EXPECT_EQ(CountRows(Db(), "select cVenCode from Vendor"), 10);
}

TEST_P(SelectorTest, AConditionThatDoesNotParseIsToldInChineseWithWhereItFailed) {
    auto s = NewSelector();
    try {
        s->SetupByKind("vendor", "cVenCode = )");
        FAIL() << "a broken condition was taken";
    } catch (const ComponentError& e) {
        // Only the first line is compared exactly. The text after it has to quote the condition
        // that failed and must not carry the database's English wording.
        EXPECT_EQ(e.Description().section('\n', 0, 0), "查询数据失败：查询语句不正确：语法错误");
        EXPECT_TRUE(e.Description().contains("cVenCode = )")) << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains("syntax")) << e.Description().toStdString();
    }
}

TEST(StandInImageLibrary, EveryToolbarPictureIdHasAPictureAndOthersAreRefused) {
    const auto pictures = host::StandInImageLibraryFactory()();
    for (int id : {137, 150, 154, 217, 301, 307, 309, 312, 314,  316,
                   323, 324, 326, 327, 331, 343, 347, 396, 1118, 1145}) {
        const QString path = pictures->GetPicture(id);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << id;
        EXPECT_TRUE(file.readAll().startsWith("<svg")) << id;
    }
    // An unknown id throws instead of giving an empty path.
    EXPECT_THROW(pictures->GetPicture(1), ComponentError);
}

TESSARIN_INSTANTIATE_BACKENDS(SelectorTest);

}  // namespace
}  // namespace tessarin::test
