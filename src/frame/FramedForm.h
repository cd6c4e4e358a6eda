#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/Form.h"
#include "controls/Grid.h"
#include "controls/ImageList.h"
#include "controls/PlainControls.h"
#include "controls/Toolbar.h"
#include "controls/WindowToolbar.h"
#include "frame/FrameDesign.h"
#include "frame/ToolbarTable.h"
#include "print/PrintControl.h"
#include "print/clsPrintItf.h"

namespace tessarin {

class LoginSession;
namespace ormalind {
class ServiceRoot;
}

// The frame that the management windows share: the toolbar and its pictures mirrored into the
// window toolbar control, the dispatch of buttons and shortcut keys by button key with every
// error shown in one message box, the layout of the panels and the grid, the print binding,
// the question when closing with unsaved changes, and the release of the window's resources.
//
// A window derives from it, declares its toolbar as one table (SetToolbar, with the frame's
// PrintButton ... ExitButton for the shared entries), gives its grid, calls InitFormCommon
// from its InitForm, and gets LoadCommon from Form_Load (its own Form_Load override calls
// LoadCommon).
class FramedForm : public Form {
public:
    // hasPicture2: the grid sits in the panel Picture2, else directly below Picture1.
    // hasTitle: Label1 is the window's title, centred in Picture1 (list windows).
    FramedForm(ComponentContext& context, QString name, bool hasPicture2, bool hasTitle = true);
    ~FramedForm() override;

    // Releases the print object, the window's collections and the login, then terminates and
    // drops the server library, in that order.
    void ExitForm();

    // Runs the action of the toolbar entry with the key; a key without an action does nothing.
    // Every error is shown in a message box titled "条码管理"; the window stays open.
    void DispatchButton(const QString& key);
    // Runs the action of the entry of a drop-down button's menu, its errors shown alike.
    void DispatchMenu(const QString& key, const QString& menuKey);

    controls::Toolbar Toolbar1;
    controls::ImageList ImageList1;
    controls::WindowToolbar windowBar;
    controls::Panel Picture1;
    controls::Panel Picture2;  // only in windows constructed with hasPicture2
    controls::Label Label1;
    std::unique_ptr<PrintControl> prt;  // from the front end's factory; none without one

    LoginSession* login = nullptr;
    std::unique_ptr<ormalind::ServiceRoot> serviceRoot;
    std::unique_ptr<clsPrintItf> printer;  // created on first use

    // The print object, created when first needed.
    clsPrintItf& Printer();

protected:
    // Keeps the login and opens the window's own server library.
    void InitFormCommon(LoginSession& loginSession);
    // The common loading: toolbar pictures, window toolbar control, toolbar style, then
    // LoadWindow, then the print binding (company, user, date, then BindPrint).
    void LoadCommon();
    // The grid that the layout places and whose edit a closing save ends first.
    void SetGrid(controls::Grid& grid);
    controls::Grid* FrameGrid() const { return grid_; }
    // The window's design geometry, expanded: its size, the toolbar and its mirror as wide as
    // the window, Picture1 below them as wide as the window, and the title band when it has one.
    void SetDesign(const FrameDesign& design);
    // Ends every UpdateToolbar: the window toolbar control shows the new states.
    void FinishUpdateToolbar();

    // Closing with unsaved changes: unless readOnlyOrClean, asks the question (Yes/No, title
    // "条码管理"). Yes ends the grid's edit and runs save, then the window closes; a refused
    // edit or a failing save (its error shown) cancels the close, so nothing is lost
    // unnoticed. No closes without saving.
    void QueryUnloadWithSave(int& cancel, bool readOnlyOrClean, const QString& question,
                             const std::function<void()>& save);

    // Shows an action's error: its description, an OK button, the title "条码管理".
    void ShowActionError(const std::exception& error);

    // The window's toolbar, declared once in its constructor: the buttons in order, the
    // pictures, the shortcut keys and the actions (see ToolbarEntry).
    void SetToolbar(std::vector<ToolbarEntry> entries);
    // The shared entries: print (Ctrl+P), preview, output, help (sends F1), exit (Ctrl+F4).
    // ListPrintButtons() is the first three with the spare picture after them.
    static ToolbarEntry ListPrintButtons();
    ToolbarEntry PrintButton();
    ToolbarEntry PreviewButton();
    ToolbarEntry OutputButton();
    ToolbarEntry HelpButton();
    ToolbarEntry ExitButton();
    // The buttons by their typed id (FramedWindow gives the window's own); an id that is no
    // button of the toolbar raises.
    controls::ToolbarButton& ButtonOf(ToolbarId id);
    void EnableButton(FrameButton id, bool enabled) { ButtonOf(id).Enabled = enabled; }
    // Print, preview and output together.
    void EnablePrintButtons(bool enabled);
    bool IsEnabled(ToolbarId id) const;
    // Runs the button's action as a click does.
    void Dispatch(ToolbarId id);

    // The window's own loading: grid, data, UpdateToolbar.
    virtual void LoadWindow() {}
    // The window's BindControls and AddHeaderItem calls on printer.
    virtual void BindPrint() {}
    // Runs before every print, preview and export (a window that fills a print grid first).
    virtual void PreparePrint() {}
    // The window's keys that are no button's shortcut, after the shortcuts; set keyCode to 0
    // to consume.
    virtual bool WindowKeyDown(int& keyCode, int shift) { return false; }
    // Drops the window's loaded collections.
    virtual void ReleaseCollections() {}

    // Seams of the frame's outside services, so that a window can be run without a database.
    virtual std::unique_ptr<ormalind::ServiceRoot> OpenServiceRoot(LoginSession& loginSession);
    virtual QString CompanyName(LoginSession& loginSession);

    void Form_Load() override { LoadCommon(); }
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Resize() override;

private:
    // Label1 as the window's title in Picture1's design: bold 18 points, centred text, one
    // line high, with the window's own width and top in twips, centred in Picture1.
    void DesignTitle(int width, int top);
    void SetupToolbarImages();
    // The entry whose shortcut the key is (exact shift flags first), or none.
    const ToolbarEntry* ShortcutEntry(int keyCode, int shift) const;
    const ToolbarEntry& EntryOf(ToolbarId id) const;
    void RunShortcut(const ToolbarEntry& entry);
    void Layout();
    void LayoutGridInPicture2();

    bool hasPicture2_;
    bool hasTitle_;
    controls::Grid* grid_ = nullptr;
    std::vector<ToolbarEntry> toolbar_;
};

// A framed window whose own toolbar buttons are the values of the enum Button: its code names
// them by value, and a name that is no button of this window does not compile.
template <class Buttons>
requires std::is_enum_v<Buttons>
class FramedWindow : public FramedForm {
public:
    using Button = Buttons;
    using FramedForm::DispatchButton;
    using FramedForm::FramedForm;
    void DispatchButton(Button id) { Dispatch(id); }

protected:
    using FramedForm::EnableButton;
    void EnableButton(Button id, bool enabled) { ButtonOf(id).Enabled = enabled; }
    bool IsButtonEnabled(Button id) const { return IsEnabled(id); }
    controls::ToolbarButton& ToolbarButton(Button id) { return ButtonOf(id); }
};

}  // namespace tessarin
