/*
 * Supplies a small window built on FramedForm, plus an image library, for driving the frame
 * without a database. A button press ends in RunAction, which logs the key and then saves or
 * raises; F6 joins the same path through DispatchButton. Tests steer the outcome with dirty and
 * failSave, and read it back from actions, saves and the flags taken during release.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "barcodeserver/ServiceRoot.h"
#include "common/Helpers.h"
#include "common/host/ImageLibrary.h"
#include "common/host/LoginSession.h"
#include "controls/Grid.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "frame/FramedForm.h"
#include "support/FakeLogin.h"

namespace tessarin::frametest {

using test::FakeAccount;
using test::FakeLogin;

// The id is put into the returned path, so a test can tell which picture was asked for: 314 gives
// ":/icons/314.svg".
class FakeImages : public ImageLibrary {
public:
    QString GetPicture(int pictureId) override {
        return QStringLiteral(":/icons/%1.svg").arg(pictureId);
    }
};

// A small editing list window on the frame: its own buttons "tlbSave" and "tlbFail", its own
// key F6, and a save that ends the grid's edit first the way the windows' saves do.
class frmFrameTest : public FramedForm {
public:
    explicit frmFrameTest(bool hasPicture2 = true)
        : FramedForm(QStringLiteral("frmFrameTest"), hasPicture2) {
        Label1.Caption = QStringLiteral("测 试 列 表");
        // One fixed row out of two leaves row 1 as the single row that can be edited.
        sgList.SetCols(2);
        sgList.SetRows(2);
        sgList.SetFixedRows(1);
        SetGrid(sgList);
        Register(sgList);
        for (const char* key : {"tlbPrint", "tlbPreview", "tlbOutput"})
            Toolbar1.AddButton(QString::fromLatin1(key), QString());
        Toolbar1.AddSeparator();
        Toolbar1.AddButton(QStringLiteral("tlbSave"), QStringLiteral("保存"));
        Toolbar1.AddButton(QStringLiteral("tlbFail"), QStringLiteral("失败"));
        Toolbar1.AddButton(QStringLiteral("tlbHelp"), QStringLiteral("帮助"));
        Toolbar1.AddButton(QStringLiteral("tlbExit"), QStringLiteral("退出"));
    }

    void InitForm(LoginSession& session) { InitFormCommon(session); }
    void UpdateToolbar() { FinishUpdateToolbar(); }

    controls::Grid sgList{QStringLiteral("sgList")};
    QStringList actions;
    bool dirty = false;
    bool failSave = false;
    int saves = 0;
    // What ExitForm had already released when it came to the window's collections.
    bool printerGoneAtRelease = false;
    bool loginKeptAtRelease = false;
    bool serviceRootKeptAtRelease = false;

protected:
    // Entry 4 has no key and repeats picture 314, which covers an image without a button. The key
    // tlbFail is left out on purpose of this table, so its button stays without a picture.
    std::vector<ToolbarImage> ToolbarImages() const override {
        return {{1, QStringLiteral("tlbPrint"), 314},  {2, QStringLiteral("tlbPreview"), 312},
                {3, QStringLiteral("tlbOutput"), 307}, {4, QString(), 314},
                {5, QStringLiteral("tlbSave"), 1145},  {6, QStringLiteral("tlbHelp"), 396},
                {7, QStringLiteral("tlbExit"), 1118}};
    }
    void LoadWindow() override { UpdateToolbar(); }
    void BindPrint() override { printer->BindControls(&Label1, &sgList, prt.get(), nullptr); }
    // The key is logged before anything can raise, so a failing action still shows in actions. The
    // error is left to travel out to the caller.
    void RunAction(const QString& key) override {
        actions << key;
        if (key == QLatin1String("tlbSave")) Save();
        if (key == QLatin1String("tlbFail")) RaiseError(QStringLiteral("操作失败"));
    }
    // Takes F6 without any shift and leaves other keys untouched. Going through DispatchButton
    // instead of calling Save makes the key behave like a click, with its entry in actions.
    bool WindowKeyDown(int& keyCode, int shift) override {
        if (keyCode != keys::F6 || shift != 0) return false;
        keyCode = 0;
        DispatchButton(QStringLiteral("tlbSave"));
        return true;
    }
    // Takes a snapshot in the middle of ExitForm, because afterwards all three pointers are null
    // and the order could not be seen.
    void ReleaseCollections() override {
        printerGoneAtRelease = printer == nullptr;
        loginKeptAtRelease = login != nullptr;
        serviceRootKeptAtRelease = serviceRoot != nullptr;
    }
    std::unique_ptr<ormalind::ServiceRoot> OpenServiceRoot(LoginSession&) override {
        return std::make_unique<ormalind::ServiceRoot>();  // not opened: no database here
    }
    QString CompanyName(LoginSession&) override { return QStringLiteral("测试公司"); }

    void Form_QueryUnload(int& cancel, int) override {
        QueryUnloadWithSave(cancel, !dirty, QStringLiteral("数据已修改，是否保存？"),
                            [this] { Save(); });
    }
    void Form_Unload(int&) override { ExitForm(); }

private:
    // Changes saves and dirty at the very end, so a refused edit or a raised error leaves the
    // window marked as changed.
    void Save() {
        if (sgList.CommitEdit() != 0) return;  // the cell check refused: nothing saved
        if (failSave) RaiseError(QStringLiteral("保存失败"));
        ++saves;
        dirty = false;
    }
};

}  // namespace tessarin::frametest
