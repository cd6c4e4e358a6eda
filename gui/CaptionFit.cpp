/*
 * Fits captions to column widths in one of two ways, both measuring the widest line of each
 * caption. One shrinks a single font shared by the captions until they fit, then widens what is
 * still too narrow. The other keeps the header at the given font and only widens.
 */
#include "CaptionFit.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <cmath>

namespace tessarin::gui {

namespace {
constexpr double kStep = 0.5;

double WidestLine(const QFontMetricsF& metrics, const QString& caption) {
    double widest = 0;
    for (const QString& line : caption.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Widens each shown width that its caption does not fit in `metrics`.
void WidenToCaptions(const QFontMetricsF& metrics, const std::vector<QString>& captions,
                     std::vector<int>& widths, int margin) {
    // Captions and widths pair by index, and surplus entries on either side are ignored. A width
    // of 0 stays 0, so a hidden column is not opened. Widths never shrink: a 40.2 pixel caption
    // with margin 4 needs 41 + 4 = 45, and a width of 60 stays 60.
    for (std::size_t i = 0; i < captions.size() && i < widths.size(); ++i)
        if (widths[i] > 0)
            widths[i] =
                std::max(widths[i], int(std::ceil(WidestLine(metrics, captions[i]))) + margin);
}
}  // namespace

QFont FitCaptions(const QFont& font, const std::vector<QString>& captions, std::vector<int>& widths,
                  int margin) {
    QFont fitted = font;
    // A font sized in pixels reports no positive point size, so 9 stands in.
    const double own = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    // From 9 points the sizes tried are 9, 8.5, 8 and 7.5; the small tolerance keeps rounding from
    // dropping the last. A font already below the minimum, say 7, is tried once at its own size
    // and never enlarged.
    for (double size = own; size >= std::min(own, kSmallestCaptionPoints) - 1e-9; size -= kStep) {
        fitted.setPointSizeF(size);
        const QFontMetricsF metrics(fitted);
        bool all = true;
        for (std::size_t i = 0; i < captions.size() && i < widths.size() && all; ++i)
            all = widths[i] == 0 || WidestLine(metrics, captions[i]) + margin <= widths[i];
        if (all) return fitted;
    }
    // Here the font still has the last size tried, so the widening is measured at the size
    // returned.
    WidenToCaptions(QFontMetricsF(fitted), captions, widths, margin);
    return fitted;
}

void FitHeaderCaptions(QHeaderView& header, const QFont& font, std::vector<int>& widths) {
    std::vector<QString> captions;
    const QAbstractItemModel* model = header.model();
    for (std::size_t j = 0; j < widths.size(); ++j)
        captions.push_back(
            model->headerData(int(j), header.orientation(), Qt::DisplayRole).toString());
    // A section draws its text inside the style's header margin on either side.
    const int margin =
        2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 2;
    // A grid's captions are read in the cells' own size: a column widens instead.
    WidenToCaptions(QFontMetricsF(font), captions, widths, margin);
    if (header.font() != font) header.setFont(font);
}

}  // namespace tessarin::gui
