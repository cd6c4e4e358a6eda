#include "CellText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

namespace tessarin::gui {

namespace {
constexpr double kVerticalMargin = 4;  // 0.4 mm above and below the lines
constexpr double kShrinkStep = 0.05;

// Measures in tenths of a millimetre: a device of 254 dots an inch has one dot per tenth.
QPaintDevice* MeasuringDevice() {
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

// The ink of a Chinese character and a Latin capital, which a line is centred on: a Chinese
// glyph reaches further below the baseline than Latin letters, so centring the line's ascent
// and descent would set it low.
QRectF ReferenceInk(const QFont& font) {
    return MetricsOf(font).tightBoundingRect(QStringLiteral("国H"));
}
}  // namespace

CellText::CellText(const QString& text, const QFont& font, double width, double height)
    : font_(font) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const double size = font.pointSizeF();
    if (!shown.contains(QChar::LineSeparator))
        for (double share = 1.0; share >= kSmallestShare - 1e-9; share -= kShrinkStep) {
            font_.setPointSizeF(size * share);
            const QFontMetricsF metrics = MetricsOf(font_);
            if (metrics.horizontalAdvance(shown) <= width) {
                lines_ = QStringList{shown};
                lineHeight_ = metrics.lineSpacing();
                return;
            }
        }
    font_.setPointSizeF(size);
    lineHeight_ = MetricsOf(font_).lineSpacing();
    lines_ = Wrap(shown, width);
}

QStringList CellText::Wrap(const QString& text, double width) const {
    QTextLayout layout(text, font_, MeasuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

double CellText::Height() const {
    return lines_.size() * lineHeight_ + 2 * kVerticalMargin;
}

void CellText::Paint(QPainter& painter, const QRectF& rect, Qt::Alignment horizontal,
                     double scale) const {
    painter.setFont(font_);
    const QFontMetricsF metrics = MetricsOf(font_);
    const QRectF ink = ReferenceInk(font_);
    const double centre = rect.center().y() / scale;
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

}  // namespace tessarin::gui
