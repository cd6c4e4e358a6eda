/*
 * A small window on the shared frame that the frame tests drive, with fakes for images and the
 * service root so that it needs no database. Its constructor sets up the grid and the toolbar
 * table, and the frame then calls the protected overrides while loading, closing and releasing.
 * Button actions go through Run, which records them for the tests, while public flags let a test
 * make the window dirty or its save fail.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/Helpers.h"
#include "common/host/ImageLibrary.h"
#include "common/host/LoginSession.h"
#include "controls/Grid.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "frame/FramedForm.h"
#include "ormalind/ServiceRoot.h"
#include "support/FakeLogin.h"

namespace tessarin::frametest {

using test::FakeAccount;
using test::FakeLogin;

// Turns a picture id into a path that shows it, so 314 gives ":/icons/314.svg" and a test can tell
// which id was asked for.
class FakeImages : public ImageLibrary {
public:
    QString GetPicture(int pictureId) override {
        return QStringLiteral(":/icons/%1.svg").arg(pictureId);
    }
};

enum class FrameTestButton { Save, Fail, Gated };

// A small editing list window on the frame: its own buttons "tlbSave" (F6), "tlbFail" and
// "tlbGated" (F7 with any shift, only while enabled; Ctrl+F7 is "tlbFail"), and a save that
// ends the grid's edit first the way the windows' saves do.
class frmFrameTest : public FramedWindow<FrameTestButton> {
public:
    explicit frmFrameTest(ComponentContext& context, bool hasPicture2 = true)
        : FramedWindow(context, QStringLiteral("frmFrameTest"), hasPicture2) {
        Label1.Caption = QStringLiteral("测 试 列 表");
        sgList.SetCols(2);
        sgList.SetRows(2);
        sgList.SetFixedRows(1);
        SetGrid(sgList);
        Register(sgList);
        // Table order is the order on screen. A picture of 0 means a button without an image.
        SetToolbar({
            ListPrintButtons(),
            Separator(),
            {Button::Save,
             "tlbSave",
             u"保存",
             1145,
             {keys::F6},
             [this] { Run("tlbSave", [this] { Save(); }); }},
            {Button::Fail,
             "tlbFail",
             u"失败",
             0,
             {keys::F7, keys::CtrlMask},
             [this] { Run("tlbFail", [] { RaiseError(QStringLiteral("操作失败")); }); }},
            {Button::Gated,
             "tlbGated",
             u"受限",
             0,
             {keys::F7, kAnyShift, KeyGate::WhenEnabled},
             [this] { Run("tlbGated", [] {}); }},
            HelpButton(),
            ExitButton(),
        });
    }

    void InitForm(LoginSession& session) { InitFormCommon(session); }
    void UpdateToolbar() { FinishUpdateToolbar(); }

    controls::Grid sgList{QStringLiteral("sgList")};
    // Keys of the window's own buttons that were run, failed ones included. The frame's print,
    // help and exit buttons do not appear here.
    QStringList actions;
    bool dirty = false;
    bool failSave = false;
    int saves = 0;
    // What ExitForm had already released when it came to the window's collections.
    bool printerGoneAtRelease = false;
    bool loginKeptAtRelease = false;
    bool serviceRootKeptAtRelease = false;

protected:
    void LoadWindow() override { UpdateToolbar(); }
    // The printer must exist by now. Label1 supplies the title and sgList the rows.
    void BindPrint() override { printer->BindControls(&Label1, &sgList, prt.get(), nullptr); }
    // Only takes notes: whether each pointer is still set at this moment reveals the order in
    // which ExitForm releases things.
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
        // The second argument says that there is nothing to save, hence the negation. A clean
        // window closes without a question.
        QueryUnloadWithSave(cancel, !dirty, QStringLiteral("数据已修改，是否保存？"),
                            [this] { Save(); });
    }
    void Form_Unload(int&) override { ExitForm(); }

private:
    void Run(const char* key, const std::function<void()>& action) {
        // Noted before the action runs, so that one which raises is still listed.
        actions << QString::fromLatin1(key);
        action();
    }
    // dirty is cleared last. A refused edit or a raised error leaves it set, and that keeps a
    // closing window open.
    void Save() {
        if (sgList.CommitEdit() != 0) return;  // the cell check refused: nothing saved
        if (failSave) RaiseError(QStringLiteral("保存失败"));
        ++saves;
        dirty = false;
    }
};

}  // namespace tessarin::frametest
