/*
 * Tests the shared window frame through a small window built on it: toolbars, shortcuts, printing,
 * help, layout and closing. The fixture replaces the surroundings with fakes for the login, the
 * images and the print control, and keeps settings in a temporary directory. A window goes through
 * InitForm and then Load before a test presses its buttons or keys. What happened is then read
 * back from the window's action list, the print control's calls and the boxes the scripted Ui
 * collected. Tables of cases share one ui, so boxes are cleared where their number matters.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "../print/RecordingPrintControl.h"
#include "FrameTestWindow.h"
#include "common/ComponentContext.h"
#include "print/PrintControl.h"
#include "support/ScriptedUi.h"

namespace tessarin::frametest {
namespace {

using tessarin::testing::RecordingPrintControl;

// Member order matters: context refers to ui, so ui is built before it and destroyed after it, and
// windows made in a test are gone before both.
struct FrameFixture : ::testing::Test {
    QTemporaryDir settingsDir;
    ScriptedUi ui;
    ComponentContext context{ui};
    FakeLogin login;
    // Not owned. It points at the print control made last, and is valid only while the window
    // holding that control lives.
    RecordingPrintControl* prt = nullptr;

    // Settings are redirected before the first one is written, so a test run neither reads nor
    // changes the user's own. The factories must be in place before a window is opened, as the
    // frame takes its images and print control from them.
    FrameFixture() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        SetToolbarStyle(QStringLiteral("True"));
        context.SetImageLibraryFactory([] { return std::make_unique<FakeImages>(); });
        context.SetPrintControlFactory([this](Ui&) {
            auto control = std::make_unique<RecordingPrintControl>();
            prt = control.get();
            return control;
        });
        // At 15 twips to a pixel, 17 pixels give the 255 that the layout test subtracts for a
        // scroll bar.
        context.SetScrollBarPixels(17);  // 255 twips
        ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }

    // The local QSettings object writes its value out when it goes out of scope, so a window
    // opened afterwards reads the new one.
    static void SetToolbarStyle(const QString& value) {
        QSettings settings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
        settings.setValue(kToolbarStyleKey, value);
    }

    // InitForm comes before Load because loading binds the print object and uses what the session
    // supplied.
    std::unique_ptr<frmFrameTest> OpenWindow(bool hasPicture2 = true) {
        auto w = std::make_unique<frmFrameTest>(context, hasPicture2);
        w->InitForm(login);
        w->Load();
        return w;
    }
};

TEST_F(FrameFixture, LoadingBuildsTheToolbarAndBindsThePrintObject) {
    auto w = OpenWindow();
    // Nine buttons give seven images: tlbFail and tlbGated have picture 0 and get none, while the
    // separator takes place 4 with an empty key. That puts tlbSave, picture 1145, at place 5.
    EXPECT_EQ(w->ImageList1.ListImages.Count(), 7);
    EXPECT_EQ(w->ImageList1.ListImages.Item(4).Key, QString());
    EXPECT_EQ(w->ImageList1.ListImages.Item(4).Picture, QStringLiteral(":/icons/314.svg"));
    EXPECT_EQ(w->ImageList1.ListImages.Item(5).Picture, QStringLiteral(":/icons/1145.svg"));
    EXPECT_EQ(w->Toolbar1.ImageList, &w->ImageList1);
    EXPECT_EQ(w->Toolbar1.Button(QStringLiteral("tlbSave")).Image, QStringLiteral("tlbSave"));
    EXPECT_EQ(w->Toolbar1.Button(QStringLiteral("tlbFail")).Image, QString());  // no picture
    EXPECT_EQ(w->windowBar.BoundToolbar(), &w->Toolbar1);
    EXPECT_EQ(w->windowBar.ButtonMode(), 1);
    // At least one synchronisation is required, not an exact number, so further refreshes during
    // loading do not break the test.
    EXPECT_GE(w->windowBar.SyncCount(), 1);

    ASSERT_NE(w->printer, nullptr);
    EXPECT_EQ(w->printer->PrintCorp, QStringLiteral("测试公司"));
    EXPECT_EQ(w->printer->PrintUser, QStringLiteral("张三"));
    EXPECT_EQ(w->printer->PrintDate, QDate(2024, 3, 5));
    // The title in the print data comes from the caption of Label1, which the window hands over in
    // BindPrint.
    EXPECT_TRUE(w->printer->Data().contains(QStringLiteral("<标题>测 试 列 表</标题>")));
}

TEST_F(FrameFixture, TheToolbarTableGivesTheButtonsInOrder) {
    auto w = OpenWindow();
    QStringList keys, captions;
    for (const controls::ToolbarButton& b : w->Toolbar1.Buttons()) {
        keys << b.Key;
        // A separator has no caption of its own to compare, so it is written as a bar to show its
        // place.
        captions << (b.Style == controls::kButtonStyleSeparator ? QStringLiteral("|") : b.Caption);
    }
    EXPECT_EQ(keys, (QStringList{"tlbPrint", "tlbPreview", "tlbOutput", "", "tlbSave", "tlbFail",
                                 "tlbGated", "tlbHelp", "tlbExit"}));
    EXPECT_EQ(captions,
              (QStringList{"打印", "预览", "输出", "|", "保存", "失败", "受限", "帮助", "退出"}));
    EXPECT_EQ(w->windowBar.Mirror().size(), w->Toolbar1.Buttons().size());
}

// F7 belongs to two buttons: tlbFail wants exactly Ctrl, tlbGated takes any shift state. Ctrl+F7
// therefore runs tlbFail although tlbGated would match too, and Shift+F7 falls to tlbGated.
TEST_F(FrameFixture, ShortcutsRunTheirButtonWithTheirShiftAndGate) {
    struct Case {
        const char* name;
        int shift;
        bool gatedEnabled;
        QStringList actions;
    } cases[] = {
        {"any shift", keys::ShiftMask, true, {QStringLiteral("tlbGated")}},
        {"no shift", 0, true, {QStringLiteral("tlbGated")}},
        {"an exact shift wins", keys::CtrlMask, true, {QStringLiteral("tlbFail")}},
        {"disabled: consumed, not run", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Ctrl case runs tlbFail, which raises an error and shows a box. Its key is still in
        // actions, because the window notes it before running the action.
        ui.ClearBoxes();
        auto w = OpenWindow();
        w->Toolbar1.Button(QStringLiteral("tlbGated")).Enabled = c.gatedEnabled;
        int key = keys::F7;
        w->UserKeyDown(key, c.shift);
        // A key set to 0 has been consumed. This holds for the disabled button too, so its
        // shortcut does not go on to the focused control.
        EXPECT_EQ(key, 0);
        EXPECT_EQ(w->actions, c.actions);
    }
}

// Only the exact text "True" selects windowBar. The comparison minds case, so "true" shows
// Toolbar1 just as "2" does.
TEST_F(FrameFixture, ToolbarStyleChoosesTheVisibleToolbar) {
    struct Case {
        QString setting;
        bool windowBarVisible;
        bool toolbarVisible;
    } cases[] = {
        {QStringLiteral("True"), true, false},  // Toolbar1 keeps its design visibility
        {QStringLiteral("true"), false, true},
        {QStringLiteral("2"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        SetToolbarStyle(c.setting);
        auto w = std::make_unique<frmFrameTest>(context);
        // Hidden before loading, so a visible Toolbar1 afterwards proves that the frame switched
        // it on. OpenWindow would load too early for this.
        w->Toolbar1.Visible = false;
        w->InitForm(login);
        w->Load();
        EXPECT_EQ(w->windowBar.Visible, c.windowBarVisible);
        EXPECT_EQ(w->Toolbar1.Visible, c.toolbarVisible);
    }
}

TEST_F(FrameFixture, PrintButtonsLoadTheDocumentsIntoThePrintControl) {
    auto w = OpenWindow();
    ASSERT_NE(prt, nullptr);
    struct Case {
        const char* key;
        const char* operation;
    } cases[] = {{"tlbPrint", "PrintDocument"},
                 {"tlbPreview", "PreviewDocument"},
                 {"tlbOutput", "ExportDocument"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The control is the same for all three buttons, so calls left from the previous one would
        // spoil the comparison.
        prt->calls.clear();
        w->Toolbar1.UserClick(QString::fromLatin1(c.key));
        EXPECT_EQ(prt->calls,
                  (QStringList{QStringLiteral("LoadDocument"), QString::fromLatin1(c.operation)}));
        EXPECT_EQ(prt->data, w->printer->Data());
    }
    // Print buttons are handled by the frame itself and do not pass through the window's Run.
    EXPECT_TRUE(w->actions.isEmpty());
    EXPECT_TRUE(ui.Boxes().empty());
}

// The help button does not open help directly. It posts F1 to the window, so help opens only once
// posted keys are processed and the window is still shown.
TEST_F(FrameFixture, HelpPostsF1AndOtherKeysReachTheWindow) {
    context.SetHelpFile(QStringLiteral("/opt/host/Help/库存管理.chm"));
    auto w = OpenWindow();
    ui.OnShow<frmFrameTest>([&](frmFrameTest& f) {
        f.DispatchButton(QStringLiteral("tlbHelp"));
        EXPECT_TRUE(ui.HelpOpened().empty());  // the key arrives once the click is handled
        ui.ProcessPostedKeys();
        EXPECT_EQ(ui.HelpOpened(),
                  std::vector<QString>{QStringLiteral("/opt/host/Help/库存管理.chm")});
        f.windowBar.UserClick(QStringLiteral("tlbSave"));
        f.DispatchButton(QStringLiteral("tlbUnknown"));  // a key without an action does nothing
        EXPECT_EQ(f.actions, QStringList{QStringLiteral("tlbSave")});
        f.DispatchButton(QStringLiteral("tlbHelp"));
        f.Hide();  // its window goes before the key arrives: nothing opens
    });
    w->ShowModal();
    // Still the one opening from before: the second F1 was dropped with the hidden window, and
    // hiding did not unload it.
    EXPECT_EQ(ui.HelpOpened().size(), 1u);
    EXPECT_TRUE(w->IsLoaded());
}

TEST_F(FrameFixture, ExitFromEitherToolbarClosesTheWindow) {
    for (bool fromWindowBar : {false, true}) {
        SCOPED_TRACE(fromWindowBar);
        auto w = OpenWindow();
        if (fromWindowBar) {
            // The first argument tells the kind of event, and only 0 is a press; 1 must leave the
            // window open.
            w->windowBar.ButtonEvent(1, QStringLiteral("tlbExit"), QString());  // not a press
            EXPECT_TRUE(w->IsLoaded());
            w->windowBar.ButtonEvent(0, QStringLiteral("tlbExit"), QString());
        } else {
            w->Toolbar1.UserClick(QStringLiteral("tlbExit"));
        }
        // Closing runs Form_Unload and from there ExitForm, which is why login and serviceRoot are
        // empty afterwards. The window object itself still exists and may be read.
        EXPECT_FALSE(w->IsLoaded());
        EXPECT_EQ(w->login, nullptr);  // the window released what it held
        EXPECT_EQ(w->serviceRoot, nullptr);
    }
}

// An error raised in a button's action stops at the dispatch, which turns it into a single box. It
// neither escapes UserClick nor releases what the window holds.
TEST_F(FrameFixture, AFailingActionShowsOneBoxAndLeavesTheWindowOpen) {
    auto w = OpenWindow();
    w->Toolbar1.UserClick(QStringLiteral("tlbFail"));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, QStringLiteral("操作失败"));
    EXPECT_EQ(ui.Boxes()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(ui.Boxes()[0].title, QStringLiteral("条码管理"));
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_NE(w->login, nullptr);
}

TEST_F(FrameFixture, ShortcutKeysRunTheDispatchAndAreConsumed) {
    auto w = OpenWindow();
    int key = keys::Letter('P');
    w->UserKeyDown(key, keys::CtrlMask);
    EXPECT_EQ(key, 0);
    // Call 0 is LoadDocument, so the operation is at 1. QList's value gives an empty string when
    // the list is too short, which fails the comparison without an invalid access.
    EXPECT_EQ(prt->calls.value(1), QStringLiteral("PrintDocument"));

    key = keys::F6;
    w->UserKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(w->actions, QStringList{QStringLiteral("tlbSave")});

    key = keys::Letter('P');  // P without Ctrl is the window's controls' key
    w->UserKeyDown(key, 0);
    EXPECT_EQ(key, keys::Letter('P'));

    // Ctrl+F4 is the exit shortcut. The key is consumed even though the window unloads while
    // handling it.
    key = keys::F4;
    w->UserKeyDown(key, keys::CtrlMask);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(w->IsLoaded());
}

// UserResize takes the outer size: 9600 x 7200 leaves 9480 x 6675 inside, so 120 and 525 go to the
// window's edges. With Picture2 and both bars the grid is 6675 - 1400 - 60 - 255 = 4960 high and
// 9480 - 60 - 255 = 9165 wide. The grid sits inside Picture2 and so starts at 0; without it the
// grid starts below both panels at 1400.
TEST_F(FrameFixture, LayoutNarrowsAndLowersTheGridForItsScrollBars) {
    struct Case {
        bool hasPicture2;
        controls::ScrollRange horizontal;
        controls::ScrollRange vertical;
        int gridTop;
        int gridHeight;
        int gridWidth;
    } cases[] = {
        // Inner window 9480 x 6675; windowBar 600 and Picture1 800 high; Picture2 has a border
        // of 30 on each side; a scroll bar is 255 thick.
        {true, {0, 500}, {0, 300}, 0, 6675 - 1400 - 60 - 255, 9480 - 60 - 255},
        {true, {0, 0}, {0, 100}, 0, 6675 - 1400 - 60, 9480 - 60},  // none, never set
        {false, {0, 500}, {0, 300}, 1400, 6675 - 1400 - 255, 9480 - 255},
        {false, {0, 0}, {0, 0}, 1400, 6675 - 1400, 9480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hasPicture2);
        SCOPED_TRACE(c.horizontal.Max);
        // Built here and not through OpenWindow, so that panel heights and scroll ranges are set
        // before the window loads and lays itself out.
        frmFrameTest w(context, c.hasPicture2);
        w.windowBar.Height = 600;
        w.Picture1.Height = 800;
        w.Label1.Width = 3000;
        w.sgList.SetScrollRanges(c.horizontal, c.vertical);
        w.InitForm(login);
        w.Load();
        w.UserResize(9600, 7200);

        EXPECT_EQ(w.windowBar.Left, 0);
        EXPECT_EQ(w.windowBar.Top, 0);
        EXPECT_EQ(w.windowBar.Width, 9480);
        EXPECT_EQ(w.Picture1.Top, 600);
        EXPECT_EQ(w.Picture1.Width, 9480);
        // Label1 is centred: (9480 - 3000) / 2 = 3240.
        EXPECT_EQ(w.Label1.Left, 3240);
        if (c.hasPicture2) {
            EXPECT_EQ(w.Picture2.Top, 1400);
            EXPECT_EQ(w.Picture2.Height, 6675 - 1400);
        }
        EXPECT_EQ(w.sgList.Left, 0);
        EXPECT_EQ(w.sgList.Top, c.gridTop);
        EXPECT_EQ(w.sgList.Height, c.gridHeight);
        EXPECT_EQ(w.sgList.Width, c.gridWidth);
    }
}

TEST_F(FrameFixture, AWindowSmallerThanItsPanelsIsNoError) {
    // A height that cannot be given is skipped; the widths still follow the window.
    for (bool hasPicture2 : {false, true}) {
        SCOPED_TRACE(hasPicture2);
        auto w = OpenWindow(hasPicture2);
        w->Picture1.Height = 800;
        w->sgList.SetScrollRanges({0, 0}, {0, 0});
        // A normal size first, so that there are valid heights to compare with after the window
        // shrinks.
        w->UserResize(9600, 7200);
        const int gridHeight = w->sgList.Height;
        const int picture2Height = w->Picture2.Height;
        // Inside, this leaves 1200 - 120 = 1080 in width but 300 - 525 = -225 in height, less than
        // nothing even before the panels are taken off.
        EXPECT_NO_THROW(w->UserResize(1200, 300));
        EXPECT_EQ(w->sgList.Height, gridHeight);
        EXPECT_EQ(w->Picture1.Width, 1080);
        EXPECT_EQ(w->sgList.Width, hasPicture2 ? 1080 - 60 : 1080);
        if (hasPicture2) {
            EXPECT_EQ(w->Picture2.Height, picture2Height);
            EXPECT_EQ(w->Picture2.Width, 1080);
        }
    }
    EXPECT_TRUE(ui.Boxes().empty());
}

// A dirty window asks before it closes, and stays open unless the answer is No or the save went
// through. In "save fails" the error adds a second box and saves stays 0. In "edit refused" the
// save returns without an error, so there is no second box, and the window stays because it is
// still dirty.
TEST_F(FrameFixture, ClosingWithUnsavedChanges) {
    struct Case {
        const char* name;
        bool dirty;
        MsgAnswer answer;
        bool failSave;
        bool refuseEdit;
        bool closes;
        int saves;
        QStringList boxes;
    } cases[] = {
        {"clean", false, MsgAnswer::No, false, false, true, 0, {}},
        {"no",
         true,
         MsgAnswer::No,
         false,
         false,
         true,
         0,
         {QStringLiteral("数据已修改，是否保存？")}},
        {"yes",
         true,
         MsgAnswer::Yes,
         false,
         false,
         true,
         1,
         {QStringLiteral("数据已修改，是否保存？")}},
        {"save fails",
         true,
         MsgAnswer::Yes,
         true,
         false,
         false,
         0,
         {QStringLiteral("数据已修改，是否保存？"), QStringLiteral("保存失败")}},
        {"edit refused",
         true,
         MsgAnswer::Yes,
         false,
         true,
         false,
         0,
         {QStringLiteral("数据已修改，是否保存？")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.ClearBoxes();
        auto w = OpenWindow();
        w->dirty = c.dirty;
        w->failSave = c.failSave;
        if (c.refuseEdit) {
            // The check refuses whatever was typed. Row 1 is the first row below the fixed one,
            // and typing leaves an edit open that the save must end first.
            w->sgList.ValidateEdit = [](QString&, int& cancel, int, int) { cancel = 1; };
            ASSERT_TRUE(w->sgList.UserMoveTo(1, 1));
            ASSERT_TRUE(w->sgList.UserBeginEdit());
            w->sgList.UserType(QStringLiteral("改过的值"));
        }
        // Queued only when a question will come, because an answer nobody asks for makes
        // ScriptedUi report a failure.
        if (c.dirty) ui.Answer(c.answer);

        EXPECT_EQ(w->UserClose(), c.closes);
        EXPECT_EQ(w->IsLoaded(), !c.closes);
        EXPECT_EQ(w->saves, c.saves);
        EXPECT_EQ(ui.BoxTexts(), c.boxes);
        for (const auto& box : ui.Boxes()) EXPECT_EQ(box.title, QStringLiteral("条码管理"));
        if (c.dirty) EXPECT_EQ(ui.Boxes()[0].buttons, MsgButtons::YesNo);
        if (c.refuseEdit) {  // the user's text is still there to correct
            EXPECT_TRUE(w->sgList.IsEditing());
            EXPECT_EQ(w->sgList.EditText(), QStringLiteral("改过的值"));
        }
    }
}

TEST_F(FrameFixture, ExitFormReleasesInReverseOrder) {
    auto w = OpenWindow();
    ASSERT_NE(w->serviceRoot, nullptr);
    w->ExitForm();
    // These flags were taken in ReleaseCollections, halfway through ExitForm: the printer was
    // already gone, while login and serviceRoot were still there for the window's collections. The
    // null checks below show that those two went afterwards.
    EXPECT_TRUE(w->printerGoneAtRelease);
    EXPECT_TRUE(w->loginKeptAtRelease);
    EXPECT_TRUE(w->serviceRootKeptAtRelease);
    EXPECT_EQ(w->printer, nullptr);
    EXPECT_EQ(w->login, nullptr);
    EXPECT_EQ(w->serviceRoot, nullptr);
}

}  // namespace
}  // namespace tessarin::frametest
