#pragma once

#include <QFont>
#include <QString>
#include <vector>

class QHeaderView;

namespace tessarin::gui {

// The windows give their captions widths in twips made for the host's 9-point face. A caption
// is drawn whole: in the largest size, from the font's own down to kSmallestCaptionPoints, at
// which every caption fits its width, and a caption that does not fit even then widens its
// column to its text.
constexpr double kSmallestCaptionPoints = 7.5;

// The font at which every caption (lines apart by '\n') fits its width in pixels, with
// `margin` pixels beside the text; widths of 0 (hidden) are left out. Captions still too wide
// at the smallest size widen their entry of `widths`.
QFont FitCaptions(const QFont& font, const std::vector<QString>& captions, std::vector<int>& widths,
                  int margin);

// A grid's column header: its captions from the header's model, sections of the given
// widths in pixels, widened where a caption in the grid's `font` needs more; the header takes
// that font, so that its text is never smaller than the cells'.
void FitHeaderCaptions(QHeaderView& header, const QFont& font, std::vector<int>& widths);

}  // namespace tessarin::gui
