/*
 * Lays out the text of table cells and paints it. A fitter prepares one font at several sizes,
 * picks a size or wraps the text for a given width, and remembers the result, so repeated texts
 * cost one measurement. Measuring is done in tenths of a millimetre, independent of the output
 * device; Paint alone turns these lengths into device pixels through its scale.
 */
#include "CellText.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

namespace tessarin::gui {

namespace {
constexpr double kVerticalMargin = 4;  // 0.4 mm above and below the lines
constexpr double kShrinkStep = 0.05;
constexpr qsizetype kRemembered = 50000;  // texts a fitter keeps measured

// Measures in tenths of a millimetre: a device of 254 dots an inch has one dot per tenth.
QPaintDevice* MeasuringDevice() {
    // 10000 dots a metre are ten a millimetre. The image is made once and kept, as only its
    // resolution matters.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    return &device;
}

QFontMetricsF MetricsOf(const QFont& font) {
    return QFontMetricsF(font, MeasuringDevice());
}
}  // namespace

double CellText::Height() const {
    // Two lines of height 40 take 2 * 40 + 2 * 4 = 88.
    return lines_.size() * lineHeight_ + 2 * kVerticalMargin;
}

void CellText::Paint(QPainter& painter, const QRectF& rect, Qt::Alignment horizontal,
                     double scale) const {
    painter.setFont(font_);
    const QFontMetricsF metrics = MetricsOf(font_);
    // The ink of a Chinese character and a Latin capital: a Chinese glyph reaches further below
    // the baseline than Latin letters, so centring the line's ascent and descent sets it low.
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("国H"));
    // The rectangle is in pixels and the metrics are in tenths, so the centre is divided by the
    // scale and each baseline multiplied by it again.
    const double centre = rect.center().y() / scale;
    // With ink from -30 to 6 and the centre at 50, one line has its baseline at 62 and its ink
    // from 32 to 68. A second line of height 40 moves the first baseline up to 42.
    const double firstBaseline =
        centre - (ink.top() + ink.bottom()) / 2 - (lines_.size() - 1) * lineHeight_ / 2;
    for (int i = 0; i < lines_.size(); ++i) {
        const double width = metrics.horizontalAdvance(lines_[i]) * scale;
        double x = rect.left();
        if (horizontal & Qt::AlignHCenter) x = rect.center().x() - width / 2;
        if (horizontal & Qt::AlignRight) x = rect.right() - width;
        painter.drawText(QPointF(x, (firstBaseline + i * lineHeight_) * scale), lines_[i]);
    }
}

CellTextFitter::CellTextFitter(const QFont& font) {
    const double size = font.pointSizeF();
    // The steps give 1.0, 0.95, 0.9, 0.85 and 0.8; the small allowance keeps the last one when
    // rounding leaves it just under the limit. The font must have its size in points.
    for (double share = 1.0; share >= kSmallestShare - 1e-9; share -= kShrinkStep) {
        QFont shrunk = font;
        shrunk.setPointSizeF(size * share);
        sizes_.push_back({shrunk, MetricsOf(shrunk)});
    }
}

CellText CellTextFitter::Fit(const QString& text, double width) const {
    // The separator keeps the digits of the width apart from a text that begins with digits.
    const QString key = QString::number(width) + QChar(0x1F) + text;
    if (const auto found = fitted_.constFind(key); found != fitted_.constEnd()) return *found;
    // The whole store is dropped when full; results already given out are copies and stay valid.
    if (fitted_.size() >= kRemembered) fitted_.clear();
    return *fitted_.insert(key, Measure(text, width));
}

double CellTextFitter::OneLineWidth(const QString& text) const {
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, sizes_.front().metrics.horizontalAdvance(line));
    return widest;
}

CellText CellTextFitter::Measure(const QString& text, double width) const {
    CellText fitted;
    QString shown = text;
    // QTextLayout breaks a line at this separator, not at a newline character.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // A text with line breaks of its own skips the shrinking and is wrapped at the full size.
    if (!shown.contains(QChar::LineSeparator))
        for (const Size& size : sizes_)
            if (size.metrics.horizontalAdvance(shown) <= width) {
                fitted.font_ = size.font;
                fitted.lineHeight_ = size.metrics.lineSpacing();
                fitted.lines_ = QStringList{shown};
                return fitted;
            }
    const Size& own = sizes_.front();
    fitted.font_ = own.font;
    fitted.lineHeight_ = own.metrics.lineSpacing();
    fitted.lines_ = Wrap(shown, own.font, width);
    return fitted;
}

QStringList CellTextFitter::Wrap(const QString& text, const QFont& font, double width) const {
    QTextLayout layout(text, font, MeasuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the line's
        // range is read or the next line is made.
        line.setLineWidth(width);
        // Trimming removes the blanks left where a line was broken; an empty line stays as an
        // empty string and keeps its height.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace tessarin::gui
