// The one route of a key: the form's own handling, then its active control, then the Default
// and Cancel buttons.
#include <gtest/gtest.h>

#include "common/ComponentContext.h"
#include "common/Form.h"
#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "core/Keys.h"
#include "support/ScriptedUi.h"

namespace tessarin {
namespace {

using namespace controls;

// F8 is the form's; Enter in txtName moves the focus to the grid without consuming the key.
class KeyForm : public Form {
public:
    // The handlers only write down what reached them and leave the key as it is, so pressed gives
    // the route in order and any consuming is done by the form or the controls.
    explicit KeyForm(ComponentContext& context) : Form(context, QStringLiteral("frmKeys")) {
        cmdOk.Default = true;
        cmdCancel.Cancel = true;
        cmdOk.Click = [this] { pressed << QStringLiteral("ok"); };
        cmdCancel.Click = [this] { pressed << QStringLiteral("cancel"); };
        txtName.KeyDown = [this](int& key, int) { pressed << QStringLiteral("txt %1").arg(key); };
        grid.KeyDown = [this](int& key, int) { pressed << QStringLiteral("grid %1").arg(key); };
        Register(txtName, grid, cmdOk, cmdCancel);
    }
    TextBox txtName{QStringLiteral("txtName")};
    Grid grid{QStringLiteral("sgList")};
    CommandButton cmdOk{QStringLiteral("cmdOk")};
    CommandButton cmdCancel{QStringLiteral("cmdCancel")};
    QStringList pressed;

protected:
    // Setting the key to 0 consumes it, and neither a control nor a button sees F8. Enter stays
    // nonzero while the focus moves: the log "txt 13", "ok" shows that the control active before
    // this call still gets the key.
    void Form_KeyDown(int& keyCode, int shift) override {
        if (keyCode == keys::F8) keyCode = 0;
        if (keyCode == keys::Enter && ActiveControl == &txtName) SetFocus(grid);
    }
};

TEST(FormKeyRoute, TheFormThenItsActiveControlThenTheButtons) {
    struct Case {
        const char* name;
        bool onGrid;
        int key;
        // The key's value after the whole route: 0 means it was consumed, anything else that it is
        // left for further use.
        int left;
        QStringList pressed;
    } cases[] = {
        {"the form's key goes no further", false, keys::F8, 0, {}},
        {"a text box's key is left for typing", false, keys::Letter('A'), 'A', {"txt 65"}},
        {"Enter reaches the control it was pressed in, then the default button",
         false,
         keys::Enter,
         0,
         {"txt 13", "ok"}},
        {"Escape presses the cancel button", false, keys::Escape, 0, {"txt 27", "cancel"}},
        {"the grid uses Enter itself", true, keys::Enter, 0, {"grid 13"}},
        {"Tab goes on from the grid", true, keys::Tab, keys::Tab, {"grid 9"}},
    };
    // Each case gets a form of its own, so neither the log nor the focus carries over from the one
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        ComponentContext context{ui};
        KeyForm form{context};
        if (c.onGrid)
            form.SetFocus(form.grid);
        else
            form.SetFocus(form.txtName);
        int key = c.key;
        // The key goes in by reference, and what remains of it is compared below.
        form.UserKeyDown(key, 0);
        EXPECT_EQ(key, c.left);
        EXPECT_EQ(form.pressed, c.pressed);
    }
}

}  // namespace
}  // namespace tessarin
