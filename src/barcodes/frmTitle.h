#pragma once

#include "common/Form.h"
#include "controls/PlainControls.h"

namespace tessarin {

// The column title chooser: a list of column captions, each selected when its column is
// shown, with "确定" and "关闭". The caller sets the caption, fills lstTitle, shows the dialog
// and reads Changed afterwards; F1 gives no help here.
class frmTitle : public Form {
public:
    explicit frmTitle(ComponentContext& context);

    controls::ListBox lstTitle;
    controls::CommandButton cmdOK;
    controls::CommandButton cmdCancel;

    // True when the dialog was left with "确定", false with "关闭"; an unload keeps it.
    bool Changed() const { return changed_; }

protected:
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    bool changed_ = false;
};

}  // namespace tessarin
