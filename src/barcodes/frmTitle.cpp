/*
 * Builds a fixed-size dialog with a multi-select list above two buttons and remembers which button
 * closed it. Both buttons hide the form rather than unload it, so the list's selection can still
 * be read afterwards.
 */
#include "barcodes/frmTitle.h"

#include "core/Keys.h"

namespace tessarin {

frmTitle::frmTitle(ComponentContext& context)
    : Form(context, QStringLiteral("frmTitle")),
      lstTitle(QStringLiteral("lstTitle")),
      cmdOK(QStringLiteral("cmdOK")),
      cmdCancel(QStringLiteral("cmdCancel")) {
    Width = 3600;
    Height = 4800;
    lstTitle.MultiSelect = true;
    lstTitle.Left = 120;
    lstTitle.Top = 120;
    lstTitle.Width = ScaleWidth() - 240;
    // The 720 covers 120 above the list, the 180 gap, the 360 button height and 60 left below the
    // buttons.
    lstTitle.Height = ScaleHeight() - 720;
    cmdOK.Caption = QStringLiteral("确定");
    cmdOK.Default = true;
    cmdCancel.Caption = QStringLiteral("关闭");
    cmdCancel.Cancel = true;
    for (auto* button : {&cmdOK, &cmdCancel}) {
        button->Top = lstTitle.Top + lstTitle.Height + 180;
        button->Width = 1000;
        button->Height = 360;
    }
    // Placed from the right edge inward, since cmdOK's position is derived from cmdCancel's.
    cmdCancel.Left = ScaleWidth() - 120 - cmdCancel.Width;
    cmdOK.Left = cmdCancel.Left - 120 - cmdOK.Width;
    lstTitle.TabIndex = 0;
    cmdOK.TabIndex = 1;
    cmdCancel.TabIndex = 2;
    Register(lstTitle, cmdOK, cmdCancel);

    cmdOK.Click = [this] {
        changed_ = true;
        Hide();
    };
    cmdCancel.Click = [this] {
        changed_ = false;
        Hide();
    };
}

void frmTitle::Form_KeyDown(int& keyCode, int shift) {
    if (keyCode == keys::F1) keyCode = 0;
}

}  // namespace tessarin
