/*
 * Drives a window from one table, toolbar_: clicks, menu choices and shortcut keys are matched
 * against its entries, whose actions run with their errors shown in a box. SetToolbar has to fill
 * the table and InitFormCommon has to set the login before LoadCommon, which derives the pictures
 * from the table and hands over to the window's own LoadWindow and BindPrint. Layout stacks the
 * bar, Picture1 and then the grid or Picture2, whose Resize places the grid in turn. ExitForm
 * gives everything up again, the server library last.
 */
#include "frame/FramedForm.h"

#include <QSysInfo>

#include "common/ComponentContext.h"
#include "common/Helpers.h"
#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "core/Keys.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin {

namespace {
// A size that cannot be given (the window is smaller than its panels) is skipped; like every
// other step of the layout that fails, it leaves the control as it was and the rest goes on.
void SetSizeIfPossible(int& size, int wanted) {
    if (wanted >= 0) size = wanted;
}
}  // namespace

FramedForm::FramedForm(ComponentContext& context, QString name, bool hasPicture2, bool hasTitle)
    : Form(context, std::move(name)), hasPicture2_(hasPicture2), hasTitle_(hasTitle) {
    Toolbar1.Name = QStringLiteral("Toolbar1");
    ImageList1.Name = QStringLiteral("ImageList1");
    windowBar.Name = QStringLiteral("windowBar");
    Picture1.Name = QStringLiteral("Picture1");
    Picture2.Name = QStringLiteral("Picture2");
    Label1.Name = QStringLiteral("Label1");
    Label1.Container = &Picture1;
    Register(Toolbar1, ImageList1, windowBar, Picture1, Label1);
    if (hasPicture2_) {
        Register(Picture2);
        Picture2.Resize = [this] { LayoutGridInPicture2(); };
    }
    if (const PrintControlFactory& printControls = context.PrintControls())
        prt = printControls(TheUi());

    Toolbar1.ButtonClick = [this](const controls::ToolbarButton& button) {
        DispatchButton(button.Key);
    };
    Toolbar1.ButtonMenuClick = [this](const controls::ToolbarButton& button,
                                      const QString& menuKey) {
        DispatchMenu(button.Key, menuKey);
    };
    // Kind 0 is a click on the button and kind 1 a choice from its menu, with the menu key in
    // other; further kinds do nothing. A key that Toolbar1 does not have is dropped before either.
    windowBar.ButtonEvent = [this](int kind, const QString& key, const QString& other) {
        if (!Toolbar1.FindButton(key)) return;
        if (kind == 0) DispatchButton(key);
        if (kind == 1) DispatchMenu(key, other);
    };
}

FramedForm::~FramedForm() = default;

clsPrintItf& FramedForm::Printer() {
    // After ExitForm has reset the printer, another call creates an empty one, without the
    // company, user and date that LoadCommon fills in.
    if (!printer) printer = std::make_unique<clsPrintItf>();
    return *printer;
}

// ---- opening, loading, releasing ----

void FramedForm::InitFormCommon(LoginSession& loginSession) {
    login = &loginSession;
    serviceRoot = OpenServiceRoot(loginSession);
}

std::unique_ptr<ormalind::ServiceRoot> FramedForm::OpenServiceRoot(LoginSession& loginSession) {
    auto root = std::make_unique<ormalind::ServiceRoot>();
    // The history names the login user, this computer and the window by its form name.
    const tessarin::AccountInfo& account = loginSession.AccountInfo();
    root->Init(account.LoginDate(), loginSession.Connection(),
               {account.UserName(), account.LoginDate(), QSysInfo::machineHostName(), Name()});
    // A store that waits for another user's lock shows it, and the user may give up.
    Ui& ui = TheUi();
    // Both callbacks hold the Ui by reference, so it has to outlive the service root. The answer
    // of LockWait goes back to the store that is waiting.
    root->SetLockWait(
        {[&ui](qint64 waitedMs) { return ui.LockWait(waitedMs); }, [&ui] { ui.EndLockWait(); }});
    return root;
}

QString FramedForm::CompanyName(LoginSession& loginSession) {
    return GetCompanyName(loginSession);
}

void FramedForm::LoadCommon() {
    Assert(login != nullptr, QStringLiteral("窗口尚未初始化"));
    SetupToolbarImages();
    windowBar.BindToolbar(Toolbar1);
    windowBar.SetButtonMode(1);
    // Style 1 shows windowBar; every other value hides it and shows Toolbar1 instead.
    if (ReadToolbarStyle() == 1) {
        windowBar.Visible = true;  // Toolbar1 keeps its design visibility
    } else {
        windowBar.Visible = false;
        Toolbar1.Visible = true;
    }
    LoadWindow();
    // These fields are set after LoadWindow and before BindPrint, so an override of BindPrint can
    // rely on them while LoadWindow cannot.
    clsPrintItf& p = Printer();
    p.PrintCorp = CompanyName(*login);
    p.PrintUser = login->AccountInfo().UserName();
    p.PrintDate = login->AccountInfo().LoginDate();
    BindPrint();
}

// ---- the toolbar table ----

void FramedForm::SetToolbar(std::vector<ToolbarEntry> entries) {
    // Only the table is cleared here. Toolbar1 keeps the buttons it already has, so a second call
    // would add to them.
    toolbar_.clear();
    for (ToolbarEntry& entry : entries) {
        if (entry.kind != ToolbarEntryKind::ListPrintButtons) {
            toolbar_.push_back(std::move(entry));
            continue;
        }
        // The elements of a braced list are const, so each entry is copied into shared first and
        // only that copy is moved into the table.
        for (ToolbarEntry shared : {PrintButton(), PreviewButton(), OutputButton(), SparePicture()})
            toolbar_.push_back(std::move(shared));
    }
    // An entry that is neither a button nor a separator adds nothing to Toolbar1, but it stays in
    // the table, where SetupToolbarImages can still take its picture.
    for (const ToolbarEntry& entry : toolbar_) {
        const QString key = QString::fromLatin1(entry.key);
        if (entry.kind == ToolbarEntryKind::Button) {
            controls::ToolbarButton& button =
                Toolbar1.AddButton(key, QString::fromUtf16(entry.caption));
            if (entry.menu.empty()) continue;
            button.Style = controls::kButtonStyleDropdown;
            for (const ToolbarMenuEntry& item : entry.menu)
                button.ButtonMenus.push_back(
                    {QString::fromLatin1(item.key), QString::fromUtf16(item.caption)});
        } else if (entry.kind == ToolbarEntryKind::Separator)
            Toolbar1.AddButton(key, QString(), controls::kButtonStyleSeparator);
    }
}

ToolbarEntry FramedForm::ListPrintButtons() {
    // A static function has no window for the print actions to capture, so it returns only a
    // marker, which SetToolbar replaces with the four real entries.
    return {.kind = ToolbarEntryKind::ListPrintButtons};
}

ToolbarEntry FramedForm::PrintButton() {
    return {
        FrameButton::Print, "tlbPrint", u"打印", 314, {keys::Letter('P'), keys::CtrlMask}, [this] {
            // Preparation comes first, and if it throws, nothing is printed: the exception leaves
            // the action and DispatchButton shows it. Preview and output follow the same order.
            PreparePrint();
            Printer().Doprint();
        }};
}

ToolbarEntry FramedForm::PreviewButton() {
    return {FrameButton::Preview, "tlbPreview", u"预览", 312, {}, [this] {
                PreparePrint();
                Printer().Preview();
            }};
}

ToolbarEntry FramedForm::OutputButton() {
    return {FrameButton::Output, "tlbOutput", u"输出", 307, {}, [this] {
                PreparePrint();
                Printer().ExportToFile();
            }};
}

ToolbarEntry FramedForm::HelpButton() {
    return {FrameButton::Help,
            "tlbHelp",
            u"帮助",
            396,
            {},
            [this] {
                TheUi().PostKey(*this, keys::F1, 0); }};
}

ToolbarEntry FramedForm::ExitButton() {
    return {FrameButton::Exit,          "tlbExit",           u"退出", 1118,
            {keys::F4, keys::CtrlMask}, [this] { Unload(); }};
}

const ToolbarEntry& FramedForm::EntryOf(ToolbarId id) const {
    // Entries without an id are passed over. An id that matches no entry raises instead of being
    // ignored, which also holds for ButtonOf, IsEnabled and Dispatch, since they all come through
    // here.
    for (const ToolbarEntry& entry : toolbar_)
        if (entry.id && entry.id == id) return entry;
    throw ComponentError("Assert", QStringLiteral("工具栏没有这个按钮"));
}

controls::ToolbarButton& FramedForm::ButtonOf(ToolbarId id) {
    return Toolbar1.Button(QString::fromLatin1(EntryOf(id).key));
}

void FramedForm::EnablePrintButtons(bool enabled) {
    for (FrameButton id : {FrameButton::Print, FrameButton::Preview, FrameButton::Output})
        EnableButton(id, enabled);
}

bool FramedForm::IsEnabled(ToolbarId id) const {
    const controls::ToolbarButton* button =
        Toolbar1.FindButton(QString::fromLatin1(EntryOf(id).key));
    return button != nullptr && button->Enabled;
}

void FramedForm::Dispatch(ToolbarId id) {
    // Neither this call nor DispatchButton looks at Enabled, so the action runs even while the
    // button is disabled. A caller that cares has to ask IsEnabled first.
    DispatchButton(QString::fromLatin1(EntryOf(id).key));
}

void FramedForm::SetupToolbarImages() {
    ImageList1.ListImages.Clear();
    std::int16_t index = 0;
    for (const ToolbarEntry& entry : toolbar_) {
        if (entry.pictureId == 0 || entry.kind == ToolbarEntryKind::Separator) continue;
        // The index counts only entries that have a picture, so it runs from 1 without gaps: a
        // button, a separator and another button give 1 and 2.
        ++index;
        QString key = QString::fromLatin1(entry.key);
        auto pictureId = static_cast<std::int16_t>(entry.pictureId);
        AddToolbarImage(Context().TheImageLibrary(), ImageList1, index, key, pictureId);
    }
    Toolbar1.ImageList = &ImageList1;
    for (const controls::ToolbarButton& b : Toolbar1.Buttons()) {
        // Pictures are stored under the key of their button, so the key alone links the two.
        // Buttons without a picture are left as they are.
        if (b.Key.isEmpty() || !ImageList1.ListImages.Find(b.Key)) continue;
        Toolbar1.Button(b.Key).Image = b.Key;
    }
}

void FramedForm::SetGrid(controls::Grid& grid) {
    grid_ = &grid;
    // The container decides the origin used by the layout: inside Picture2 the grid starts at 0,
    // 0, otherwise it starts below Picture1.
    grid.Container = hasPicture2_ ? &Picture2 : nullptr;
}

void FramedForm::FinishUpdateToolbar() {
    windowBar.SyncButtons();
}

void FramedForm::ExitForm() {
    // The collections are released while the service root still exists. On a second call the root
    // is already empty and is not terminated again, but ReleaseCollections does run again and has
    // to cope with that.
    printer.reset();
    ReleaseCollections();
    login = nullptr;
    // Dropped even when Terminate fails.
    if (auto root = std::move(serviceRoot)) root->Terminate();
}

// ---- dispatch ----

void FramedForm::ShowActionError(const std::exception& error) {
    TheUi().MsgBox(DescriptionOf(error), MsgButtons::Ok, kBoxTitle);
}

void FramedForm::DispatchButton(const QString& key) {
    if (key.isEmpty()) return;
    for (const ToolbarEntry& entry : toolbar_) {
        if (entry.kind != ToolbarEntryKind::Button || key != QLatin1String(entry.key)) continue;
        // The first button with the key decides, and without an action the click ends here. The
        // action runs from inside toolbar_, so it must not call SetToolbar, which would destroy it
        // while it is running.
        if (!entry.action) return;
        try {
            entry.action();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        return;
    }
}

void FramedForm::DispatchMenu(const QString& key, const QString& menuKey) {
    // The button is looked up first and then the item in its menu. An unknown key at either level,
    // or an item without an action, does nothing.
    for (const ToolbarEntry& entry : toolbar_) {
        if (entry.kind != ToolbarEntryKind::Button || key != QLatin1String(entry.key)) continue;
        for (const ToolbarMenuEntry& item : entry.menu) {
            if (menuKey != QLatin1String(item.key) || !item.action) continue;
            try {
                item.action();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        }
        return;
    }
}

const ToolbarEntry* FramedForm::ShortcutEntry(int keyCode, int shift) const {
    // A key that has been consumed is 0 and must not match an entry.
    if (keyCode == 0) return nullptr;
    const ToolbarEntry* anyShift = nullptr;
    for (const ToolbarEntry& entry : toolbar_) {
        if (entry.kind != ToolbarEntryKind::Button || entry.shortcut.keyCode != keyCode) continue;
        if (entry.shortcut.shift == shift) return &entry;
        // The first entry that accepts any shift state is only remembered, because an exact match
        // may follow. With F5 for any shift listed before Ctrl+F5, pressing Ctrl+F5 still finds
        // the second entry, and Shift+F5 falls back to the first.
        if (entry.shortcut.shift == kAnyShift && !anyShift) anyShift = &entry;
    }
    return anyShift;
}

void FramedForm::RunShortcut(const ToolbarEntry& entry) {
    // Only shortcuts with this gate respect a disabled button; the others run their action
    // whatever the button's state.
    if (entry.shortcut.gate == KeyGate::WhenEnabled) {
        const controls::ToolbarButton* button = Toolbar1.FindButton(QString::fromLatin1(entry.key));
        if (!button || !button->Enabled) return;
    }
    DispatchButton(QString::fromLatin1(entry.key));
}

void FramedForm::Form_KeyDown(int& keyCode, int shift) {
    if (const ToolbarEntry* entry = ShortcutEntry(keyCode, shift)) {
        // Clearing the key before the action consumes it even when the gate then refuses to run,
        // and WindowKeyDown does not get to see it.
        keyCode = 0;
        RunShortcut(*entry);
        return;
    }
    // The returned bool is not used; a window consumes the key by setting keyCode to 0.
    WindowKeyDown(keyCode, shift);
}

// ---- closing ----

void FramedForm::QueryUnloadWithSave(int& cancel, bool readOnlyOrClean, const QString& question,
                                     const std::function<void()>& save) {
    // On every path that lets the window close, cancel keeps the value it came with. It is set to
    // 1 only for a dismissed box, a refused cell edit or a failed save.
    if (readOnlyOrClean) return;
    const MsgAnswer answer = TheUi().MsgBox(question, MsgButtons::YesNo, kBoxTitle);
    if (answer == MsgAnswer::No) return;
    if (answer != MsgAnswer::Yes) {  // the box was dismissed: keep the window and its changes
        cancel = 1;
        return;
    }
    try {
        // A cell edit that its check refuses would leave the user's change unsaved: the window
        // stays open with the cell still in edit.
        if (grid_ && grid_->CommitEdit() != 0) {
            cancel = 1;
            return;
        }
        save();
    } catch (const std::exception& e) {
        ShowActionError(e);
        cancel = 1;
    }
}

// ---- layout ----

void FramedForm::Form_Resize() {
    try {
        Layout();
    } catch (...) {
        // Resize errors are ignored; the window keeps the layout it reached.
    }
}

void FramedForm::Layout() {
    const int innerWidth = ScaleWidth();
    const int innerHeight = ScaleHeight();
    windowBar.Top = 0;
    windowBar.Left = 0;
    windowBar.Width = innerWidth;
    // The height of windowBar counts even when Toolbar1 is the visible one; SetDesign gives both
    // the same height.
    Picture1.Move(0, windowBar.Height, innerWidth, Picture1.Height);
    if (hasTitle_) Label1.Left = (Picture1.Width - Label1.Width) / 2;
    const int below = Picture1.Top + Picture1.Height;
    if (hasPicture2_) {
        // Picture2 fills the rest of the window; its Resize lays out the grid.
        int height = Picture2.Height;
        // With an inner height of 900 and panels ending at 1080 the wanted height is -180, so
        // Picture2 keeps the height it had.
        SetSizeIfPossible(height, innerHeight - below);
        Picture2.Move(0, below, innerWidth, height);
        return;
    }
    if (!grid_) return;
    const int t = Context().ScrollBarThickness();
    // Both scroll bars are queried before the grid gets its new size, so the answers belong to the
    // old one.
    const bool horizontal = HasHorizontalScrollBar(*grid_);
    const bool vertical = HasVerticalScrollBar(*grid_);
    grid_->Left = 0;
    grid_->Top = below;
    // Room is left for a scroll bar that is present: an inner height of 6000, a top of 1080 and a
    // thickness of 255 give a grid height of 4665.
    SetSizeIfPossible(grid_->Height, innerHeight - grid_->Top - (horizontal ? t : 0));
    SetSizeIfPossible(grid_->Width, innerWidth - grid_->Left - (vertical ? t : 0));
}

void FramedForm::LayoutGridInPicture2() {
    if (!grid_) return;
    // Picture2's Resize handler leads here directly, so this needs its own catch besides the one
    // in Form_Resize.
    try {
        const int t = Context().ScrollBarThickness();
        const bool horizontal = HasHorizontalScrollBar(*grid_);
        const bool vertical = HasVerticalScrollBar(*grid_);
        grid_->Top = 0;
        grid_->Left = 0;
        SetSizeIfPossible(grid_->Height, Picture2.ScaleHeight() - (horizontal ? t : 0));
        SetSizeIfPossible(grid_->Width, Picture2.ScaleWidth() - (vertical ? t : 0));
    } catch (...) {
        // As the window's own layout: a resize error is ignored.
    }
}

void FramedForm::SetDesign(const FrameDesign& design) {
    Width = design.width;
    Height = design.height;
    Toolbar1.Height = windowBar.Height = design.toolbarHeight;
    Toolbar1.Width = windowBar.Width = design.width;
    Picture1.Top = design.toolbarHeight;
    Picture1.Width = design.width;
    Picture1.Height = design.picture1Height;
    // The title comes last because DesignTitle centres it by the width of Picture1 set above. With
    // a title width of 0, Label1 is left untouched.
    if (design.title.width > 0) DesignTitle(design.title.width, design.title.top);
}

void FramedForm::DesignTitle(int width, int top) {
    Label1.Width = width;
    // At 20 twips to the point, 18 points are 360 twips, so one line of the title fits into 420.
    Label1.Height = 420;
    Label1.Top = top;
    Label1.Alignment = 2;
    Label1.font.Size = 18;
    Label1.font.Bold = true;
    // In a panel 9600 wide, a title of 4200 starts at 2700. Layout repeats this sum with the
    // actual width when the window has a title.
    Label1.Left = (Picture1.Width - Label1.Width) / 2;
}

}  // namespace tessarin
