#pragma once

namespace tessarin {

// The title band of a list window: Label1, bold 18 points, centred in Picture1.
struct TitleBand {
    int width = 0;  // 0: the window shows no title
    int top = 0;
};

// A framed window's design geometry in twips, one table that the frame expands
// (FramedForm::SetDesign): the outer size, the toolbar above, Picture1 below it and the title.
struct FrameDesign {
    int width = 9600;
    int height = 7200;
    int toolbarHeight = 420;
    int picture1Height = 660;
    TitleBand title;
};

}  // namespace tessarin
