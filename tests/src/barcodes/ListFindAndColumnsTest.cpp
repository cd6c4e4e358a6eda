// The barcode list's 定位 (Ctrl+F3) and 栏目 on a demo account, on both backends: the find
// dialog over the list's grid and columns, and columns hidden and shown again across a reload.
#include <gtest/gtest.h>

#include "barcodes/frmInventoryBarCodeList.h"
#include "barcodes/frmTitle.h"
#include "core/Keys.h"
#include "entry/clsTessarin.h"
#include "locate/frmLocator.h"
#include "support/DemoAccount.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"
#include "support/WindowExpect.h"

namespace tessarin::test {

namespace {

using namespace barcodes;

// Both tests send their actions through Run on a list of 60 demo barcodes, and
// TESSARIN_INSTANTIATE_BACKENDS repeats them for each backend.
class ListFindAndColumns : public DemoAccountTest {
protected:
    int DemoBarcodeCount() const override { return 60; }

    void SetUp() override {
        DemoAccountTest::SetUp();
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    void TearDown() override {
        // The find dialog is reached through the component's context, so it is unloaded while that
        // context and the demo account still exist.
        component.Context().TheDialog<frmLocator>().Unload();
        DemoAccountTest::TearDown();
    }

    // The script has to be registered before the window opens, because it runs from the show
    // handler. The exit button is pressed only if the script left the window open.
    void Run(const std::function<void(frmInventoryBarCodeList&)>& script) {
        ui.OnShow<frmInventoryBarCodeList>([&](frmInventoryBarCodeList& w) {
            script(w);
            if (w.IsShown()) w.DispatchButton(QStringLiteral("tlbExit"));
        });
        component.ShowBarCodeManageWindow(Login());
    }

    // Declared before component, which is built on it and must be destroyed first.
    ScriptedUi ui;
    TestComponent component{ui};
};

TEST_P(ListFindAndColumns, CtrlF3FindsABarcodeInTheListAndSelectsItsCell) {
    Run([&](frmInventoryBarCodeList& w) {
        // Rows() counts the header as row 0: with 61 rows the target is row 59, far enough down
        // that the selection must really move there.
        const int target = w.sgBarCodes.Rows() - 2;
        const QString barCode = w.sgBarCodes.TextMatrix(target, w.Col(kColBarCode));
        QStringList offered;
        ui.OnShow<frmLocator>([&](frmLocator& f) {
            for (int i = 0; i < f.cmbField.ListCount(); ++i) offered << f.cmbField.List(i);
            f.cmbField.UserChoose(1);  // 条形码
            // Typed in lower case, so a barcode with capitals is found only if the search ignores
            // case.
            f.cmbValue.UserType(barCode.toLower());
            f.btnStart.UserClick();
            f.cmdCancel.UserClick();
        });
        PressKey(w, keys::F3, keys::CtrlMask);
        EXPECT_EQ(w.sgBarCodes.RowSel(), target);
        EXPECT_EQ(w.sgBarCodes.ColSel(), w.Col(kColBarCode));
        // Guards the two index reads below. A failed ASSERT leaves only this script, so Run still
        // closes the window.
        ASSERT_GE(offered.size(), 2);
        EXPECT_EQ(offered[0], "所有栏目");
        EXPECT_EQ(offered[1], "条形码");
        EXPECT_FALSE(offered.contains("序号"));  // the row number is searched, not offered
    });
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_P(ListFindAndColumns, HiddenColumnsStayHiddenAcrossARefreshAndComeBackAtTheirWidth) {
    Run([&](frmInventoryBarCodeList& w) {
        // Both widths are taken before anything is hidden, since a hidden column reports 0 and the
        // originals are needed at the end.
        const int numberWidth = w.sgBarCodes.ColWidth(0);
        const int nameColumn = w.Col(kColInvName);
        const int nameWidth = w.sgBarCodes.ColWidth(nameColumn);
        // 序号 and 存货名称 deselected.
        ui.OnShow<frmTitle>([&](frmTitle& f) {
            EXPECT_EQ(f.Caption, "选择栏目");
            for (int i = 0; i < f.lstTitle.ListCount(); ++i)
                if (f.lstTitle.List(i) == u"序号" || f.lstTitle.List(i) == u"存货名称")
                    f.lstTitle.UserClick(i);
            f.cmdOK.UserClick();
        });
        w.DispatchButton(QStringLiteral("tlbField"));
        EXPECT_EQ(w.sgBarCodes.ColWidth(0), 0);
        EXPECT_EQ(w.sgBarCodes.ColWidth(nameColumn), 0);
        // The reload must not give the hidden columns their widths back.
        w.DispatchButton(QStringLiteral("tlbRefresh"));
        EXPECT_EQ(w.sgBarCodes.ColWidth(0), 0);
        EXPECT_EQ(w.sgBarCodes.ColWidth(nameColumn), 0);

        ui.OnShow<frmTitle>([&](frmTitle& f) {
            // A click toggles an entry, so only the deselected ones are clicked; clicking the
            // others would hide their columns.
            for (int i = 0; i < f.lstTitle.ListCount(); ++i)
                if (!f.lstTitle.Selected(i)) f.lstTitle.UserClick(i);
            f.cmdOK.UserClick();
        });
        w.DispatchButton(QStringLiteral("tlbField"));
        EXPECT_EQ(w.sgBarCodes.ColWidth(0), numberWidth);
        EXPECT_EQ(w.sgBarCodes.ColWidth(nameColumn), nameWidth);
    });
}

}  // namespace

TESSARIN_INSTANTIATE_BACKENDS(ListFindAndColumns);

}  // namespace tessarin::test
